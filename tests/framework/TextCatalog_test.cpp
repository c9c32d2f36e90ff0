// The text catalogue: plural forms by each language's rules, arguments by position (so a
// translation can reorder them), fallbacks for missing keys, broken files that fall back to
// English, and the choice of language from a locale.
#include "framework/LocalizedText.h"
#include "framework/TextCatalog.h"

#include "platform/ui/Text.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

using fw::PluralCategory;
using fw::TextCatalog;

// A section name, then KEY "text" lines between braces. An ending such as -one or -other marks a
// plural form, and the part before it is the key that callers use. In the plural texts {0} is the
// count.
constexpr const char* kEnglish = "Menu\n{\n"
                                 "GREETING \"Hello, {0}!\"\n"
                                 "NEED \"Need {0} stars ({1} left)\"\n"
                                 "ONLY_EN \"only in English\"\n"
                                 "LEFT-one \"({0} left)\"\n"
                                 "LEFT-other \"({0} left)\"\n"
                                 "APPLES-one \"{0} apple for {1}\"\n"
                                 "APPLES-other \"{0} apples for {1}\"\n"
                                 "}\n";

struct TextCatalogTest : ::testing::Test
{
    // The catalogue is one shared object, so a language or English text set by a test would
    // otherwise reach the next one. Choosing English by its code brings the shipped texts back.
    void TearDown() override { TextCatalog::Get().SetLanguage("en"); }
};

TEST(PluralRules, EachLanguageChoosesItsForm)
{
    using C = PluralCategory;
    struct Case
    {
        const char* language;
        long long n;
        C expected;
    };
    // In Russian the last digits decide: an ending in 1 takes One and in 2 to 4 takes Few, except
    // that 11 to 14 take Many, so 21 is One but 111 is Many. The sign is ignored, so -3 counts as
    // 3. French and Brazilian Portuguese use One for 0 as well, and Japanese, Korean, Chinese and
    // Indonesian have a single form.
    const Case cases[] = {
        {"en", 0, C::Other},  {"en", 1, C::One},        {"en", 2, C::Other},  {"en", 11, C::Other},
        {"de", 1, C::One},    {"de", 21, C::Other},     {"es", 1, C::One},    {"es", 0, C::Other},
        {"tr", 1, C::One},    {"tr", 5, C::Other},      {"fr", 0, C::One},    {"fr", 1, C::One},
        {"fr", 2, C::Other},  {"pt-BR", 0, C::One},     {"pt-BR", 1, C::One}, {"pt-BR", 2, C::Other},
        {"ru", 1, C::One},    {"ru", 21, C::One},       {"ru", 101, C::One},  {"ru", 11, C::Many},
        {"ru", 2, C::Few},    {"ru", 4, C::Few},        {"ru", 22, C::Few},   {"ru", 12, C::Many},
        {"ru", 14, C::Many},  {"ru", 5, C::Many},       {"ru", 0, C::Many},   {"ru", 111, C::Many},
        {"ru", 112, C::Many}, {"ru", 1001, C::One},     {"ru", -3, C::Few},   {"ja", 1, C::Other},
        {"ko", 1, C::Other},  {"zh-Hans", 1, C::Other}, {"id", 1, C::Other},  {"id", 2, C::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::PluralFor(c.language, c.n), c.expected) << c.language << " " << c.n;
}

TEST(FormatText, ArgumentsGoByPositionInAnyOrder)
{
    EXPECT_EQ(fw::FormatText("Need {0} ({1} left)", {"20", "18"}), "Need 20 (18 left)");
    EXPECT_EQ(fw::FormatText("({1} übrig) {0} nötig", {"20", "18"}), "(18 übrig) 20 nötig");
    EXPECT_EQ(fw::FormatText("{0}{0}", {"ab"}), "abab");
    // With one argument, index 2 has nothing to fill it, x is not a number and the last brace is
    // never closed. All three stay in the text unchanged.
    EXPECT_EQ(fw::FormatText("{2} and {x} and {", {"a"}), "{2} and {x} and {") << "no argument: as written";
    // Doubled braces stand for single literal ones, so the first part comes out as {0} and is not
    // filled in.
    EXPECT_EQ(fw::FormatText("{{0}} {0}", {"a"}), "{0} a");
    EXPECT_EQ(fw::FormatText("плюс {0}", {"😀"}), "плюс 😀");
}

TEST_F(TextCatalogTest, MissingTextsFallBackToEnglishThenToTheKey)
{
    TextCatalog& c = TextCatalog::Get();
    // The German data leaves out ONLY_EN and LEFT, so the lookups below go through each stage:
    // German, then English, then the key itself.
    ASSERT_TRUE(c.SetLanguageFromData("de", kEnglish,
                                      "Menu\n{\nGREETING \"Hallo, {0}!\"\nNEED \"({1} übrig) {0} Sterne nötig\"\n}"));
    EXPECT_EQ(c.language(), "de");
    EXPECT_EQ(fw::Tr("GREETING", {"Ada"}), "Hallo, Ada!");
    EXPECT_EQ(fw::Tr("NEED", {"20", "18"}), "(18 übrig) 20 Sterne nötig");
    EXPECT_EQ(fw::Tr("ONLY_EN"), "only in English");
    EXPECT_EQ(fw::Tr("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(fw::TrPlural("LEFT", 1), "(1 left)") << "plural forms fall back to English as a whole";
    // No entry is called plain LEFT; its plural forms alone make the key known.
    EXPECT_TRUE(c.Has("LEFT"));
    EXPECT_FALSE(c.Has("NO_SUCH_KEY"));
}

TEST_F(TextCatalogTest, PluralFormsFollowTheLanguageWithTheCountFirst)
{
    TextCatalog& c = TextCatalog::Get();
    // TrPlural puts the count in front of the given arguments, so the count is {0} and the name is
    // {1}. The numbers 1, 3 and 11 pick the one, few and many forms.
    ASSERT_TRUE(c.SetLanguageFromData("ru", kEnglish,
                                      "Menu\n{\nAPPLES-one \"{1}: {0} яблоко\"\nAPPLES-few \"{1}: {0} яблока\"\n"
                                      "APPLES-many \"{1}: {0} яблок\"\n}"));
    EXPECT_EQ(fw::TrPlural("APPLES", 1, {"Ане"}), "Ане: 1 яблоко");
    EXPECT_EQ(fw::TrPlural("APPLES", 3, {"Ане"}), "Ане: 3 яблока");
    EXPECT_EQ(fw::TrPlural("APPLES", 11, {"Ане"}), "Ане: 11 яблок");
    // Passing no English data keeps the English loaded before. That is how the apples below still
    // read in English although the language's own section is empty.
    ASSERT_TRUE(c.SetLanguageFromData("ja", std::nullopt, "Menu\n{\nAPPLES-other \"{1}に りんご{0}個\"\n}"));
    EXPECT_EQ(fw::TrPlural("APPLES", 1, {"アナ"}), "アナに りんご1個");
    c.SetLanguageFromData("en", std::nullopt, "Menu\n{\n}");
    EXPECT_EQ(fw::TrPlural("APPLES", 1, {"Ann"}), "1 apple for Ann");
    EXPECT_EQ(fw::TrPlural("APPLES", 2, {"Ann"}), "2 apples for Ann");
    // With no form in either language the bare key is shown, without the count.
    EXPECT_EQ(fw::TrPlural("NO_FORMS", 2), "NO_FORMS");
}

TEST_F(TextCatalogTest, AMalformedLanguageIsReportedAndReadsInEnglish)
{
    TextCatalog& c = TextCatalog::Get();
    const size_t before = c.problems().size();
    // Each entry breaks the expected layout at a different place. The greeting in three of them is
    // well formed, yet it must not be used: a broken file is rejected as a whole.
    const char* broken[] = {
        "",                                   // empty
        "\nMenu\n{\nGREETING \"Hallo\"\n}",   // blank first line
        "Menu x y\n{\nGREETING \"Hallo\"\n}", // a header of three words
        "Menu\nGREETING \"Hallo\"\n}",        // no { line
        "Menu\n{\nSub x y\n{\nA \"a\"\n}\n}", // a broken sub-section
    };
    for (const char* text : broken)
    {
        EXPECT_FALSE(c.SetLanguageFromData("fr", kEnglish, text)) << text;
        EXPECT_EQ(fw::Tr("GREETING", {"Ada"}), "Hello, Ada!") << text;
    }
    // The list of problems only grows during the test, so it is compared with its earlier length.
    // The bound lets one of the five inputs add no entry. It is fatal because back() needs a list
    // that is not empty.
    ASSERT_GE(c.problems().size(), before + std::size(broken) - 1);
    EXPECT_NE(c.problems().back().find("Text/Fre/Menu:"), std::string::npos) << c.problems().back();
    EXPECT_NE(c.problems().back().find("English is shown"), std::string::npos);
    EXPECT_FALSE(c.SetLanguage("xx")) << "an unknown language reads in English";
    EXPECT_EQ(c.language(), "en");
}

TEST(LanguageChoice, LocalesMapToShippedLanguages)
{
    // The encoding after the dot and the modifier after @ are ignored, either _ or - may separate
    // the region, and letter case does not matter. The region is ignored as well, so pt_PT gives
    // pt-BR and zh_TW gives zh-Hans. An empty result means no shipped language fits.
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "ru"},
        {"de_AT.UTF-8@euro", "de"},
        {"pt_BR", "pt-BR"},
        {"pt_PT.UTF-8", "pt-BR"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_TW", "zh-Hans"},
        {"ja_JP", "ja"},
        {"ko", "ko"},
        {"es-MX", "es"},
        {"en_GB", "en"},
        {"tr_TR", "tr"},
        {"id_ID", "id"},
        {"fr_CA", "fr"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"nb_NO", ""},
        {"", ""},
        {"PT-br", "pt-BR"},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(fw::MatchLanguage(locale), expected) << locale;
}

TEST(LanguageChoice, TheFirstSetLocaleVariableDecides)
{
    struct Case
    {
        const char *all, *messages, *lang, *expected;
    };
    // Static so that the lambda below can reach the current case without a capture; only a lambda
    // without captures converts to a plain function pointer.
    static const Case* current = nullptr;
    // LC_ALL comes before LC_MESSAGES, and that before LANG. An empty value counts as not set, so
    // the second row moves on to ru_RU. "C" does count as set: it ends the search and gives
    // English even though the later variables name other languages.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"}, {"", "ru_RU", "de_DE", "ru"},      {"ja_JP", "ru_RU", "de_DE", "ja"},
        {"C", "ru_RU", "de_DE", "en"},           {nullptr, nullptr, nullptr, "en"}, {nullptr, nullptr, "xx_YY", "en"},
    };
    for (const Case& c : cases)
    {
        current = &c;
        const auto reader = [](const char* name) -> const char*
        {
            const std::string_view n(name);
            return n == "LC_ALL" ? current->all : n == "LC_MESSAGES" ? current->messages : current->lang;
        };
        EXPECT_EQ(fw::SystemLanguage(reader), c.expected) << (c.lang ? c.lang : "-");
    }
}

struct LocalizedTextTest : framework_test::SceneTest
{
    void TearDown() override
    {
        TextCatalog::Get().SetLanguage("en");
        SceneTest::TearDown();
    }
};

TEST_F(LocalizedTextTest, AShownTextFollowsALanguageSwitch)
{
    TextCatalog& c = TextCatalog::Get();
    c.SetLanguageFromData("en", kEnglish, "Menu\n{\n}");
    eng::GameObject* go = eng::GameObject::Create("Label");
    eng::Text* t = go->AddComponent<eng::Text>();
    // The text keeps its key and arguments, not just the finished words, so it can be built again
    // after a language switch. The German version below then puts the same two arguments in the
    // other order.
    fw::SetLocalized(t, "NEED", {"20", "18"});
    EXPECT_EQ(t->text(), "Need 20 stars (18 left)");
    eng::GameObject* hidden = eng::GameObject::Create("Hidden");
    eng::Text* h = hidden->AddComponent<eng::Text>();
    fw::SetLocalizedPlural(h, "LEFT", 2);
    // Hidden only after it got its English text, so the check below can see that the old words are
    // still there.
    hidden->SetActive(false);

    c.SetLanguageFromData("de", std::nullopt, "Menu\n{\nNEED \"({1} übrig) {0} nötig\"\nLEFT-other \"({0} übrig)\"\n}");
    Frames(1);
    EXPECT_EQ(t->text(), "(18 übrig) 20 nötig") << "the shown text changes at once";
    EXPECT_EQ(h->text(), "(2 left)") << "a hidden one waits";
    // No frame runs before the check, so the text must be renewed during activation.
    hidden->SetActive(true);
    EXPECT_EQ(h->text(), "(2 übrig)") << "and changes as it shows";

    // A verbatim text has to drop the key set earlier. If it kept NEED, the switch back to English
    // would replace 42 with the sentence about stars.
    fw::SetVerbatim(t, "42");
    c.SetLanguageFromData("en", std::nullopt, "Menu\n{\n}");
    Frames(1);
    EXPECT_EQ(t->text(), "42") << "a verbatim text stays";
}

} // namespace

namespace
{

// The placeholders and markup tags of a text, in a form that ignores their order.
std::multiset<std::string> Marks(const std::string& text)
{
    // A multiset also counts repeats, so a translation that uses {0} twice does not match an
    // English text that uses it once. For example, "<b>{1}</b> {0}" gives the marks <b>, {1}, </b>
    // and {0}.
    std::multiset<std::string> marks;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '{' || text[i] == '<')
        {
            const size_t end = text.find(text[i] == '{' ? '}' : '>', i);
            if (end == std::string::npos)
                break;
            marks.insert(text.substr(i, end - i + 1));
            // Jumps to the closing character, so a placeholder inside a tag belongs to that tag's
            // mark and is not counted again.
            i = end;
        }
    return marks;
}

TEST_F(TextCatalogTest, EveryShippedLanguageHasEveryTextWithTheEnglishArgumentsAndMarkup)
{
    TextCatalog& c = TextCatalog::Get();
    c.SetLanguage("en");
    const std::vector<std::string> english = c.Keys(true);
    ASSERT_GT(english.size(), 100u);
    // Copied before the language changes, because Text answers in the current language.
    std::map<std::string, std::string> englishText;
    for (const std::string& k : english)
        englishText[k] = c.Text(k);
    for (const fw::LanguageInfo& lang : fw::Languages())
    {
        if (std::string_view(lang.code) == "en")
            continue;
        // Problems pile up over the run, so only a change in their number says something about
        // this language.
        const size_t problems = c.problems().size();
        ASSERT_TRUE(c.SetLanguage(lang.code)) << lang.code;
        EXPECT_EQ(c.problems().size(), problems) << lang.code;
        // The language's own keys, without the English fallback, which would hide a missing
        // translation.
        const std::vector<std::string> own = c.Keys(false);
        const std::set<std::string> ownSet(own.begin(), own.end());
        for (const std::string& k : own)
        {
            const std::string base = k.substr(0, k.find('-'));
            // A form such as -few may have no English twin, so each plural form is compared with
            // the English -other text.
            const std::string englishKey = k.find('-') == std::string::npos ? k : base + "-other";
            // Fatal, because looking up a missing key in the map with [] would quietly add an
            // empty text and compare against that.
            ASSERT_TRUE(englishText.count(englishKey)) << lang.code << ": " << k << " is no English text";
            // Plural forms may differ in their words, never in what they put in.
            EXPECT_EQ(Marks(c.Text(k)), Marks(englishText[englishKey])) << lang.code << ": " << k;
        }
        for (const std::string& k : english)
        {
            if (k.find('-') == std::string::npos)
            {
                EXPECT_TRUE(ownSet.count(k)) << lang.code << " lacks " << k;
                continue;
            }
            // A plural text has exactly the forms the language's rules choose from.
            const std::string base = k.substr(0, k.find('-'));
            // These counts reach each form in the Russian rules, such as 1, 2 and 5 for one, few
            // and many. Only the forms a language really picks are demanded, so Japanese needs
            // nothing but -other.
            for (long long n : {0, 1, 2, 3, 5, 11, 21, 22, 25, 101})
            {
                const std::string form = base + "-" + fw::PluralSuffix(fw::PluralFor(lang.code, n));
                EXPECT_TRUE(ownSet.count(form)) << lang.code << " lacks " << form;
            }
        }
    }
}

} // namespace
