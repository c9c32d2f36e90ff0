// The tag text format: which texts parse into which trees, where a broken text is reported,
// section lookup, and the argument readers.
#include "framework/TagFile.h"
#include "framework/TagLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

using fw::TagDir;
using fw::TagFile;
using fw::TagLine;

// A tree as one line: name<attribute>{line(arg|arg) sub{...}}.
std::string Dump(const TagDir& d)
{
    // Calls itself for sub-sections and checks the tree's links on the way, so a comparison of the
    // resulting text also covers parents and node counts. A section Sub holding the line A 1
    // becomes Sub{A(1)}.
    std::string s = d.m_name;
    if (d.m_attribute)
        s += "<" + *d.m_attribute + ">";
    s += "{";
    bool first = true;
    for (const auto& n : d.m_nodes)
    {
        if (!first)
            s += " ";
        first = false;
        // The node's type value decides the cast. The casts are unchecked, so a node carrying the
        // wrong type value would be read as the wrong class.
        if (n->m_type == fw::TagNodeType::TYPE_TAGDIR)
        {
            const auto& sub = static_cast<const TagDir&>(*n);
            EXPECT_EQ(sub.m_parent, &d);
            s += Dump(sub);
            continue;
        }
        const auto& line = static_cast<const TagLine&>(*n);
        EXPECT_EQ(line.m_parent, &d);
        s += line.m_name + "(";
        for (size_t i = 0; i < line.m_tags.size(); ++i)
            s += (i ? "|" : "") + line.m_tags[i];
        s += ")";
    }
    // m_nodes keeps lines and sections together in text order, while m_lines and m_dirs hold them
    // by kind. A node entered in one place but not the other breaks this sum.
    EXPECT_EQ(d.m_lines.size() + d.m_dirs.size(), d.m_nodes.size()) << "every node is a line or a section";
    return s + "}";
}

TEST(TagFileParse, TextsAndTheirTrees)
{
    struct Case
    {
        const char* what;
        // A std::string and not a plain pointer, because one case has a NUL in the middle and
        // needs its length given: 13 characters, of which a pointer would yield the 7 before the
        // NUL.
        std::string text;
        const char* tree; // null: the text must fail at errorLine
        // Counted from 1, blank lines included.
        int errorLine = 0;
    };
    std::string deep = "M\n{\n";
    for (int i = 0; i < 300; ++i)
        deep += "S\n{\n";
    const Case cases[] = {
        {"the menu file's shape", "Menu\n{\nMB_YES \"Yes\"\n}\n", "Menu{MB_YES(Yes)}"},
        {"blank lines before the brace", "Menu\n\n\n{\n}", "Menu{}"},
        {"header attribute", "Apps list\n{\n}", "Apps<list>{}"},
        {"name then brace on the next line is a section", "M\n{\nSub\n\n{\nA 1\n}\nB\n}", "M{Sub{A(1)} B()}"},
        {"quotes protect #", "M\n{\nA \"x # y\" # note\n}", "M{A(x # y)}"},
        {"single quotes do not protect #", "M\n{\nA 'x # y'\n}", "M{A(x)}"},
        {"bracket groups are single arguments", "M\n{\nA (1, 2) [3 4] plain\n}", "M{A((1, 2)|[3 4]|plain)}"},
        {"// starts a comment inside a word", "M\n{\nA x//y\n}", "M{A(x)}"},
        {"a lone / at the end is text", "M\n{\nA x/\n}", "M{A(x/)}"},
        {"missing final brace", "M\n{\nA 1", "M{A(1)}"},
        {"text after the braces is ignored", "M\n{ junk\nA 1\n} trailing\nnot read", "M{A(1)}"},
        {"spaces and tabs after the last line", "M\n{\nA 1\n  \t", "M{A(1)}"},
        {"header and brace on one line need a brace line", "M\n{\nSub {\n{\nA 1\n}\n}", "M{Sub<{>{A(1)}}"},
        {"a name without a following brace is a line", "M\n{\nSub {\nA 1\n}", "M{Sub({) A(1)}"},
        {"CRLF, single quotes and an empty argument", "M\r\n{\r\nA 'q t' \"\"\r\n}\r\n", "M{A(q t|)}"},
        {"a NUL ends a line and parsing goes on", std::string("M\n{\nA 1\0B 2\n}", 13), "M{A(1) B(2)}"},
        {"an unclosed quote runs to the line end", "M\n{\nA \"open\nB\n}", "M{A(open) B()}"},
        {"empty text", "", nullptr, 1},
        {"blank first line", "\nMenu\n{\n}", nullptr, 1},
        {"comment-only first line", "// texts\nMenu\n{\n}", nullptr, 1},
        {"invalid header name", "Me.nu\n{\n}", nullptr, 1},
        {"three header words", "M a b\n{\n}", nullptr, 1},
        {"no brace line", "M\n\n\n\nA 1\n}", nullptr, 5},
        {"nothing after the header", "M\n\n", nullptr, 3},
        {"a broken sub-section fails the text", "M\n{\nA 1\n\nS x y\n{\n}\n}", nullptr, 5},
        {"CRLF counts one line", "M\r\n\r\nA\r\n", nullptr, 3},
        {"nesting without end is refused", deep, nullptr, 403},
    };
    for (const Case& c : cases)
    {
        // A fresh object per case, so a tree left by the case before cannot make this one pass.
        TagFile f;
        const std::optional<fw::TagError> err = f.LoadFromData(c.text, "case");
        if (c.tree)
        {
            EXPECT_FALSE(err) << c.what << ": " << (err ? err->ToString() : "");
            EXPECT_EQ(Dump(f.m_root), c.tree) << c.what;
            EXPECT_EQ(f.m_root.m_parent, nullptr);
        }
        else
        {
            // Must be fatal: the checks below read through err, which holds nothing if the text
            // parsed.
            ASSERT_TRUE(err) << c.what << " parsed as " << Dump(f.m_root);
            EXPECT_EQ(err->line, c.errorLine) << c.what << ": " << err->message;
            EXPECT_EQ(err->source, "case");
            EXPECT_FALSE(err->message.empty());
        }
    }
}

// The root is cleared at the start of a load, not on success. After a failure the caller therefore
// sees part of the new text and nothing of the old.
TEST(TagFileParse, EachLoadReplacesTheLastAndAFailureKeepsWhatWasRead)
{
    TagFile f;
    ASSERT_FALSE(f.LoadFromData("Old\n{\nA 1\nS\n{\n}\n}"));
    ASSERT_FALSE(f.LoadFromData("New\n{\nB 2\n}"));
    EXPECT_EQ(Dump(f.m_root), "New{B(2)}");

    const auto err = f.LoadFromData("Half\n{\nA 1\nS x y\n{\n}\n}", "broken.txt");
    ASSERT_TRUE(err);
    // Finding the text at position 0 makes this a prefix check: source, line and message are
    // joined by colons, and the wording of the message is left free.
    EXPECT_EQ(err->ToString().rfind("broken.txt:4: ", 0), 0u) << err->ToString();
    EXPECT_EQ(Dump(f.m_root), "Half{A(1)}");
}

TEST(TagFileParse, MissingResourceNamesItsFile)
{
    TagFile f;
    const auto err = f.ResourceLoad("Text/Eng/NoSuchFile");
    ASSERT_TRUE(err);
    EXPECT_NE(err->source.find("NoSuchFile.txt"), std::string::npos) << err->ToString();
    EXPECT_EQ(err->line, 0);
}

TEST(TagFileLookup, SectionsByPathAndAttribute)
{
    TagFile f;
    // Two sections differ only in the case of their names and in their attributes, and a third
    // merely begins with the same letters. This separates matching without case, choice by
    // attribute and whole-name comparison.
    ASSERT_FALSE(f.LoadFromData("Root top\n{\n"
                                "Apps old\n{\nGame \"one\"\n}\n"
                                "apps new\n{\nGame \"two\"\nInner\n{\nLeaf x\nLeaf y\n}\n}\n"
                                "Appsx\n{\n}\n}"));
    struct Case
    {
        const char* path;
        std::optional<std::string_view> attr;
        const char* expect; // the found section's first Game argument, its name, or null
    };
    // No attribute means that the first section of that name is taken. An empty path stands for
    // the root, whose own attribute is then compared, again without regard to case.
    const Case cases[] = {
        {"Apps", std::nullopt, "old"},
        {"APPS", "NEW", "new"},
        {"apps", "none", nullptr},
        {"Apps/Inner", std::nullopt, nullptr}, // the first "Apps" has no Inner: no backtracking
        {"Appsx", std::nullopt, "Appsx"},
        {"App", std::nullopt, nullptr},
        {"", "TOP", "top"},
        {"", "other", nullptr},
    };
    for (const Case& c : cases)
    {
        const TagDir* d = f.GetDir(c.path, c.attr);
        if (!c.expect)
        {
            EXPECT_EQ(d, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(d, nullptr) << c.path;
        // Sections are told apart by attribute where they have one. Appsx has none, so its name is
        // compared instead.
        EXPECT_EQ(d->m_attribute ? *d->m_attribute : d->m_name, c.expect) << c.path;
    }
    // Choosing the section by attribute first reaches the Inner that the plain path misses. The
    // unchecked call on the first result relies on the table above having already found that
    // section.
    const TagDir* inner = f.GetDir("Apps", "new")->GetDir("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(f.GetDir("Apps\\Inner", std::nullopt), nullptr);
    ASSERT_NE(inner->GetTag("Leaf"), nullptr);
    EXPECT_EQ(inner->GetTag("Leaf")->GetOrgArg(0), "x") << "the first line of that name";
    EXPECT_EQ(inner->GetTag("leaf"), nullptr) << "line names are case-sensitive";
}

// Fills the arguments directly instead of parsing a text, so they can hold outer quotes and spaces
// that the parser would have removed. The line has no parent section.
std::unique_ptr<TagLine> Line(std::initializer_list<const char*> args)
{
    auto l = std::make_unique<TagLine>();
    l->m_name = "L";
    for (const char* a : args)
        l->m_tags.emplace_back(a);
    return l;
}

TEST(TagLineArgs, StringsAndIntegers)
{
    const auto l = Line({"", "\"q\"", "\"", " -7 ", "+3", "1.5", "2147483648", "-2147483648", "x", "--1", "4294967295",
                         "-0", "9223372036854775807"});
    std::string s = "old";
    // An argument that is present but empty counts as success and overwrites the old value. This
    // is how a caller tells it from a missing one, which returns false.
    EXPECT_TRUE(l->GetArgString(0, s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(l->GetArgString(1, s));
    EXPECT_EQ(s, "q");
    EXPECT_TRUE(l->GetArgString(2, s));
    EXPECT_EQ(s, "\"") << "a lone quote is kept";
    EXPECT_FALSE(l->GetArgString(99, s));
    EXPECT_FALSE(l->GetArgString(-1, s));
    EXPECT_EQ(l->GetOrgArg(99), "");

    struct Case
    {
        int argc;
        bool ok;
        int32_t n;
    };
    // Surrounding spaces and a plus sign are accepted, a fraction or a value outside 32 bits is
    // not. Index 13 is one past the last argument.
    const Case ints[] = {{0, false, 0},        {3, true, -7}, {4, true, 3},  {5, false, 0}, {6, false, 0},
                         {7, true, INT32_MIN}, {8, false, 0}, {9, false, 0}, {13, false, 0}};
    for (const Case& c : ints)
    {
        // Starts at 99 so that the zeros expected on failure prove the reader writes its output
        // even when it returns false.
        int32_t n = 99;
        EXPECT_EQ(l->GetArgInt(c.argc, n), c.ok) << "argument " << c.argc;
        EXPECT_EQ(n, c.n) << "argument " << c.argc;
    }
    uint32_t u = 1;
    EXPECT_TRUE(l->GetArgDword(10, u));
    EXPECT_EQ(u, 4294967295u);
    // Minus zero passes while -7 is refused, so a minus sign alone does not make the argument
    // invalid.
    EXPECT_TRUE(l->GetArgDword(11, u));
    EXPECT_EQ(u, 0u);
    EXPECT_FALSE(l->GetArgDword(3, u)) << "negative";
    int64_t big = 0;
    EXPECT_TRUE(l->GetArgInt64(12, big));
    EXPECT_EQ(big, INT64_MAX);
    // The same text, 2147483648, is one too large for the 32-bit reader above and fits here.
    EXPECT_TRUE(l->GetArgInt64(6, big));
    EXPECT_EQ(big, 2147483648);
}

TEST(TagLineArgs, FloatsAndBools)
{
    const auto l = Line({"1.5", " -0.25 ", "1e3", "1,5", "nan", "inf", ".5", "", "1e99"});
    struct FloatCase
    {
        int argc;
        bool ok;
        float f;
    };
    // A decimal comma is refused rather than read as 1, and so are the words nan and inf. 1e99 is
    // a valid number too large for a float, and it fails instead of becoming infinity.
    const FloatCase floats[] = {{0, true, 1.5f}, {1, true, -0.25f}, {2, true, 1000}, {3, false, 0}, {4, false, 0},
                                {5, false, 0},   {6, true, 0.5f},   {7, false, 0},   {8, false, 0}};
    for (const FloatCase& c : floats)
    {
        float f = 99;
        EXPECT_EQ(l->GetArgFloat(c.argc, f), c.ok) << "argument " << c.argc;
        EXPECT_EQ(f, c.f) << "argument " << c.argc;
    }

    struct BoolCase
    {
        const char* arg;
        bool ok, value;
    };
    // Yup, Nah and 0x are not proper words for yes or no but are still understood, which fits a
    // reading by the first character. Text that is not recognised gives false for both the result
    // and the value.
    const BoolCase bools[] = {{"TRUE", true, true},    {"yes", true, true}, {"1", true, true},   {"Yup", true, true},
                              {"false", true, false},  {"No", true, false}, {"0x", true, false}, {"Nah", true, false},
                              {"maybe", false, false}, {"", false, false}};
    for (const BoolCase& c : bools)
    {
        bool b = true;
        EXPECT_EQ(Line({c.arg})->GetArgBool(0, b), c.ok) << c.arg;
        EXPECT_EQ(b, c.value) << c.arg;
    }
}

TEST(TagLineArgs, BracketedGroups)
{
    using eng::Color;
    using eng::Vector3;
    struct Case
    {
        const char* arg;
        bool ok;
        Vector3 v;
    };
    // The closing bracket need not match the opening one, and a trailing f is allowed. A lone --
    // counts as zero, yet a leading plus is refused here although the integer reader takes it. The
    // count of numbers must be exact.
    const Case vectors[] = {
        {"(1,2,3)", true, {1, 2, 3}},
        {"[1 2 3]", true, {1, 2, 3}},
        {"(1, -2.5e1, 3]", true, {1, -25, 3}},
        {"(1.5f 2 3)", true, {1.5f, 2, 3}},
        {"(1 -- 3)", true, {1, 0, 3}},
        {"(1 2)", false, {}},
        {"(1 2 3", false, {}},
        {"1 2 3", false, {}},
        {"(1 2 3 4)", false, {}},
        {"(+1 2 3)", false, {}},
        {"", false, {}},
    };
    for (const Case& c : vectors)
    {
        Vector3 v{9, 9, 9};
        EXPECT_EQ(Line({c.arg})->GetArgVector3(0, v), c.ok) << c.arg;
        EXPECT_EQ(v, c.v) << c.arg;
    }
    eng::Vector2 v2{9, 9};
    EXPECT_TRUE(Line({"( 4 , 5 )"})->GetArgVector2(0, v2));
    EXPECT_EQ(v2, (eng::Vector2{4, 5}));

    struct ColorCase
    {
        const char* arg;
        bool force, ok;
        Color c;
    };
    // Numbers above 1 are taken as the 0 to 255 scale: 128 becomes about 0.502. A group with
    // nothing above 1 stays as it is, and the force flag keeps a 2 from being scaled down. A
    // failed read gives white.
    const ColorCase colors[] = {
        {"[255 0 0 255]", false, true, {1, 0, 0, 1}},
        {"[1 0 0 1]", false, true, {1, 0, 0, 1}},
        {"[255 128 0 255]", false, true, {1, 128 * 0.003921569f, 0, 1}},
        {"[2 0 0 1]", true, true, {2, 0, 0, 1}},
        {"[1 0 0]", false, false, Color::White()},
    };
    for (const ColorCase& c : colors)
    {
        Color out{0, 0, 0, 0};
        EXPECT_EQ(Line({c.arg})->GetArgColor(0, out, c.force), c.ok) << c.arg;
        EXPECT_NEAR(out.r, c.c.r, 1e-5f) << c.arg;
        EXPECT_NEAR(out.g, c.c.g, 1e-5f) << c.arg;
        EXPECT_NEAR(out.b, c.c.b, 1e-5f) << c.arg;
        EXPECT_NEAR(out.a, c.c.a, 1e-5f) << c.arg;
    }

    fw::Quaternion q;
    // The group has length 5, so normalising turns 3 and 4 into 0.6 and 0.8. Without the flag the
    // numbers come through unchanged.
    EXPECT_TRUE(Line({"(0 0 3 4)"})->GetArgQuaternion(0, q, true));
    EXPECT_EQ(q, (fw::Quaternion{0, 0, 0.6f, 0.8f}));
    EXPECT_TRUE(Line({"(0 0 3 4)"})->GetArgQuaternion(0, q, false));
    EXPECT_EQ(q, (fw::Quaternion{0, 0, 3, 4}));
    EXPECT_TRUE(Line({"(0 0 0 0)"})->GetArgQuaternion(0, q, true));
    EXPECT_TRUE(std::isfinite(q.w)) << "a zero group is no rotation, not NaN";
    EXPECT_FALSE(Line({"(1 2 3)"})->GetArgQuaternion(0, q));
    EXPECT_EQ(q, fw::Quaternion{});
}

} // namespace
