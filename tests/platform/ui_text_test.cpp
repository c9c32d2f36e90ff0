// Text: the rich-text markup, line breaking and alignment (with fixed font measures so the
// numbers are exact), best fit, and the real font's measures and rendered runs.
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace eng;

namespace
{

// Every code point is half an em wide (bold: 0.6 em); ascent 0.8, descent 0.2, line 1.2 em.
class FixedMetrics final : public TextMetrics
{
  public:
    // Width depends on nothing but the number of characters, the size and the bold flag, so an
    // expected width can be worked out by hand: "aaa bbb" at size 10 is 7 * 10 * 0.5 = 35.
    float Advance(std::string_view s, float size, bool bold) const override
    {
        float n = 0;
        // Steps by whole UTF-8 characters, not bytes. "é€" is five bytes long but counts as two,
        // which the line-breaking test relies on.
        for (size_t i = 0; i < s.size(); i += Utf8Length(s, i))
            ++n;
        return n * size * (bold ? 0.6f : 0.5f);
    }
    float Ascent(float size, bool) const override { return size * 0.8f; }
    float Descent(float size, bool) const override { return size * 0.2f; }
    float LineHeight(float size, bool) const override { return size * 1.2f; }
};
const FixedMetrics kMetrics;

// Spans as a short text: [text@size B #rrggbbaa], {icon}, / for a line break.
std::string Describe(const std::vector<TextSpan>& spans, const TextStyle& base)
{
    std::string out;
    for (const TextSpan& s : spans)
    {
        if (s.lineBreak)
        {
            out += "/";
            continue;
        }
        // A span is an icon when its index is 0 or more, otherwise text. The closing bracket below
        // is picked by the same test. What follows lists just the differences from the base style,
        // in the fixed order size, bold, colour, so the expected strings must keep that order.
        std::string d = s.icon >= 0 ? "{" + std::to_string(s.icon) : "[" + s.text;
        if (s.style.size != base.size)
            d += "@" + std::to_string(static_cast<int>(s.style.size));
        if (s.style.bold)
            d += " B";
        if (!(s.style.color == base.color))
        {
            char hex[16];
            // Adding 0.5 before the cast rounds to the nearest byte, so 0x80 read as 128/255
            // prints as 80 again and not as 7f. With channels in 0 ... 1 the text is 10 characters
            // and its end zero, which fits the 16 bytes.
            std::snprintf(hex, sizeof hex, " #%02x%02x%02x%02x", static_cast<int>(s.style.color.r * 255 + 0.5f),
                          static_cast<int>(s.style.color.g * 255 + 0.5f),
                          static_cast<int>(s.style.color.b * 255 + 0.5f),
                          static_cast<int>(s.style.color.a * 255 + 0.5f));
            d += hex;
        }
        out += d + (s.icon >= 0 ? "}" : "]");
    }
    return out;
}

// Parses and lays out in one step. The same size goes into the base style and into baseSize, so
// the two stay in agreement. The callback gives an icon's width relative to its height: 2 for icon
// 0, and 0 for other indices, which stands for a missing icon.
TextLayout Lay(const std::string& text, Vector2 box, TextAnchor a = TextAnchor::UpperLeft, float size = 10,
               VerticalWrapMode v = VerticalWrapMode::Truncate)
{
    TextStyle base;
    base.size = size;
    TextLayoutSettings s;
    s.box = box;
    s.alignment = a;
    s.vertical = v;
    s.baseSize = size;
    return LayoutText(ParseRichText(text, base), kMetrics, s, [](int i) { return i == 0 ? 2.0f : 0.0f; });
}

std::vector<std::string> LineTexts(const TextLayout& l)
{
    // Sized from the layout's lines and not from its runs, so a line without runs still appears,
    // as an empty string. Runs of one line are joined without a separator, in the order the layout
    // lists them.
    std::vector<std::string> lines(l.lines.size());
    for (const TextRun& r : l.runs)
        lines[static_cast<size_t>(r.line)] += r.icon >= 0 ? "{" + std::to_string(r.icon) + "}" : r.text;
    return lines;
}

} // namespace

TEST(RichTextParse, MarkupBecomesStyledSpans)
{
    // Percentages refer to the base size of 40, not to the enclosing tag: 50% inside 200% gives
    // 20, and closing it returns to 80. Closing tags without an opening one vanish, while tags
    // that can't be read stay in the text.
    const struct
    {
        const char* text;
        const char* spans;
    } cases[] = {
        {"plain", "[plain]"},
        {"a<b>b</b>c", "[a][b B][c]"},
        {"<B>loud</B>", "[loud B]"},
        {"<size=50%>x</size>y", "[x@20][y]"},
        {"<size=200%><size=50%>x</size>y</size>z", "[x@20][y@80][z]"},
        {"<size=60>big", "[big@60]"},
        {"<color=#FF000080>r</color>w", "[r #ff000080][w]"},
        {"<color=#00ff00>g", "[g #00ff00ff]"},
        {"go <sprite=2> now", "[go ]{2}[ now]"},
        {"<size=150%><sprite=0></size>", "{0@60}"},
        {"a\nb", "[a]/[b]"},
        {"a<br>b\r\n", "[a]/[b]/"},
        // Unknown tags and broken values are shown as written.
        {"<i>x</i>", "[<i>x</i>]"},
        {"<size=abc%>x", "[<size=abc%>x]"},
        {"<size=0>x", "[<size=0>x]"},
        {"<color=#GG0000>x", "[<color=#GG0000>x]"},
        {"<color=red>x", "[<color=red>x]"},
        {"<sprite=-1>", "[<sprite=-1>]"},
        {"a < b > c", "[a < b > c]"},
        {"<b", "[<b]"},
        {"<<b>>", "[<][> B]"},
        {"x</b></size></color>y", "[xy]"},
        {"<size=100%", "[<size=100%]"},
    };
    TextStyle base;
    base.size = 40;
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ParseRichText(c.text, base), base), c.spans) << c.text;

    // The third argument switches markup off; the tags then come through as ordinary characters in
    // one span.
    EXPECT_EQ(Describe(ParseRichText("<b>x</b>", base, false), base), "[<b>x</b>]") << "rich text off";
}

TEST(TextLayoutTest, LinesBreakAtSpacesAndInsideOverlongWords)
{
    // Size 10: five units a character.
    const TextLayout l = Lay("aaa bbb ccc", {40, 100});
    // "aaa bbb" is 35 wide and fits in 40; the full text would need 55. The space at the break
    // belongs to neither line, so the width below is 35 and not 40.
    EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"aaa bbb", "ccc"}));
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].width, 35);
    // Heights count upwards from the bottom of the box. At size 10 a line is 12 high and its
    // glyphs 10, which leaves a gap of 2, half of it above: 100 - 1 - 8 = 91, and 12 lower for the
    // next line.
    EXPECT_FLOAT_EQ(l.lines[0].baseline, 100 - 1 - 8); // half the line gap, then the ascent
    EXPECT_FLOAT_EQ(l.lines[1].baseline, 100 - 12 - 1 - 8);

    // Without a space to break at, the word is cut as soon as the box is full: 20 / 5 = 4
    // characters a line.
    EXPECT_EQ(LineTexts(Lay("abcdefghij", {20, 100})), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    EXPECT_EQ(LineTexts(Lay("aaaa   bbbb", {20, 100})), (std::vector<std::string>{"aaaa", "bbbb"}))
        << "a wrapped line does not start with the spaces";
    EXPECT_EQ(LineTexts(Lay("  ab", {100, 100})), (std::vector<std::string>{"  ab"})) << "leading spaces stay";
    EXPECT_EQ(LineTexts(Lay("a\n\nb", {100, 100})), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(LineTexts(Lay("é€ab", {10, 100})), (std::vector<std::string>{"é€", "ab"}))
        << "words break between characters, not inside one";
}

TEST(TextLayoutTest, NineAnchorsPlaceTheText)
{
    // "ab" is 10 wide and one 12-high line in a 100 x 100 box.
    const float xs[3] = {0, 45, 90};
    // The line takes up 12 units and its baseline lies 9 below its top. Top: 100 - 9 = 91. Middle:
    // the line spans 44 ... 56, so 56 - 9 = 47. Bottom: 12 - 9 = 3.
    const float baselines[3] = {91, 47, 3};
    for (int a = 0; a < 9; ++a)
    {
        // The cast relies on the anchors being numbered row by row from the upper left: a % 3
        // picks the column, a / 3 the row. Reordering the enum would break this test.
        const TextLayout l = Lay("ab", {100, 100}, static_cast<TextAnchor>(a));
        ASSERT_EQ(l.runs.size(), 1u);
        EXPECT_FLOAT_EQ(l.runs[0].x, xs[a % 3]) << "anchor " << a;
        EXPECT_FLOAT_EQ(l.runs[0].baseline, baselines[a / 3]) << "anchor " << a;
    }
}

TEST(TextLayoutTest, TruncationSizesAndIcons)
{
    // Two lines need 24 of the 30 units and a third would need 36, so it is dropped and the layout
    // says so. With Overflow the same box keeps all three.
    const TextLayout cut = Lay("a\nb\nc", {100, 30});
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(Lay("a\nb\nc", {100, 30}, TextAnchor::UpperLeft, 10, VerticalWrapMode::Overflow).lines.size(), 3u);
    EXPECT_EQ(Lay("a\nb", {100, 1}).lines.size(), 1u) << "the first line always shows";

    // A larger run makes its line taller.
    const TextLayout sized = Lay("<size=200%>A</size>\nb", {100, 100});
    ASSERT_EQ(sized.lines.size(), 2u);
    // At size 20 the line is 24 high with a gap of 4, so the baseline is 2 + 16 below the top. The
    // next line starts 24 down and uses its own size 10 again.
    EXPECT_FLOAT_EQ(sized.lines[0].baseline, 100 - 2 - 16);
    EXPECT_FLOAT_EQ(sized.lines[1].baseline, 100 - 24 - 1 - 8);

    // Icon 0 is twice as wide as high: one em high, two wide; a missing icon takes no room.
    const TextLayout icon = Lay("a<sprite=0>b", {100, 100});
    ASSERT_EQ(icon.runs.size(), 3u);
    EXPECT_EQ(icon.runs[1].icon, 0);
    // "a" fills 0 ... 5, the icon the next 10 * 2 = 20 units, and "b" follows at 25.
    EXPECT_FLOAT_EQ(icon.runs[1].x, 5);
    EXPECT_FLOAT_EQ(icon.runs[1].width, 20);
    EXPECT_FLOAT_EQ(icon.runs[2].x, 25);
    // LineTexts would print {7} for an icon run, so this also shows that a missing icon leaves no
    // run behind.
    EXPECT_EQ(LineTexts(Lay("a<sprite=7>b", {100, 100})), (std::vector<std::string>{"ab"}));
}

TEST(TextLayoutTest, BestFitFindsTheLargestSizeThatFits)
{
    TextStyle base;
    base.size = 40;
    TextLayoutSettings s;
    s.box = {100, 20};
    s.bestFit = true;
    s.baseSize = 40;
    s.minSize = 10;
    s.maxSize = 40;
    // One line of 9 characters needs 4.5 s <= 100 and 1.2 s <= 20: s = 16.
    const TextLayout l = LayoutText(ParseRichText("aaaa bbbb", base), kMetrics, s);
    // The result is a factor on the base size, not a size: 16 / 40 = 0.4. At 16 the line is 72
    // wide and 19.2 high; at 17 it would be 20.4 high and too tall for the box.
    EXPECT_FLOAT_EQ(l.scale, 16.0f / 40);
    EXPECT_EQ(l.lines.size(), 1u);
    EXPECT_FALSE(l.truncated);

    s.box = {1, 1}; // nothing fits: the smallest size
    EXPECT_FLOAT_EQ(LayoutText(ParseRichText("aaaa bbbb", base), kMetrics, s).scale, 10.0f / 40);
}

TEST(TextLayoutTest, BestFitShrinksRatherThanBreakAWordButJapaneseBreaksAnywhere)
{
    TextStyle base;
    base.size = 40;
    TextLayoutSettings s;
    s.box = {100, 100};
    s.bestFit = true;
    s.baseSize = 40;
    s.minSize = 10;
    s.maxSize = 40;
    struct Case
    {
        const char* text;
        float scale;
        size_t lines;
        bool broke;
    };
    const Case cases[] = {
        // 10 letters in one word: 5 s <= 100 gives 20, where two lines at 40 would break it.
        {"aaaaaaaaaa", 20.0f / 40, 1, false},
        {"бббббббббб", 20.0f / 40, 1, false},
        {"한국어한국어한국어한", 20.0f / 40, 1, false},
        // Japanese wraps between any two characters: two lines of five at 40 (5 x 20 = 100).
        {"日本語日本語日本語日", 1, 2, false},
        {"星5つ星5つ星5つ星", 1, 2, false},
    };
    for (const Case& c : cases)
    {
        const TextLayout l = LayoutText(ParseRichText(c.text, base), kMetrics, s);
        EXPECT_FLOAT_EQ(l.scale, c.scale) << c.text;
        EXPECT_EQ(l.lines.size(), c.lines) << c.text;
        EXPECT_EQ(l.brokeWord, c.broke) << c.text;
    }
    s.bestFit = false; // without best fit a long word still breaks, and says so
    EXPECT_TRUE(LayoutText(ParseRichText("aaaaaaaaaa", base), kMetrics, s).brokeWord);
}

TEST(TextLayoutTest, AnyMarkupAndAnyBoxLayOutWithoutFault)
{
    // Bytes are drawn one at a time, so the last three give é as well as stray and cut-off UTF-8
    // sequences. The other characters are those the tags are made of, which makes half-finished
    // markup likely.
    const std::string alphabet = "<>=%/#b sizecolrpt0123456789FA\n\xC3\xA9\xE2";
    // A fixed seed, so a failing round comes back when the test is run again.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i)
    {
        std::string text;
        const int n = static_cast<int>(rng() % 40);
        for (int k = 0; k < n; ++k)
            text += alphabet[rng() % alphabet.size()];
        // Random characters seldom form a valid size tag, so every fifth text gets one, with 0 ...
        // 499 percent; 0 is among the values.
        if (i % 5 == 0)
            text = "<size=" + std::to_string(static_cast<int>(rng() % 500)) + "%>" + text;
        // Width and height run from 0 to 59, so empty boxes and boxes narrower than one character
        // occur too.
        const float w = static_cast<float>(rng() % 60);
        const TextLayout l = Lay(text, {w, static_cast<float>(rng() % 60)}, static_cast<TextAnchor>(rng() % 9));
        for (const TextRun& r : l.runs)
            ASSERT_GE(r.line, 0);
    }
}

TEST(FontTest, TheDefaultFontMeasuresAndRendersRuns)
{
    const FontPtr& f = Font::Default();
    ASSERT_TRUE(f) << "assets/fonts must hold the default font";
    // The bounds are wide on purpose: they catch a wrong unit or scale without tying the test to
    // one font file's exact widths.
    const float regular = f->Advance("Level 12", 40, false);
    EXPECT_GT(regular, 40);
    EXPECT_LT(regular, 400);
    EXPECT_GT(f->Advance("Level 12", 40, true), regular) << "bold is the wider face";
    EXPECT_NEAR(f->Advance("Level 12", 80, false), regular * 2, 2);
    // Widths are remembered; thousands of other strings later (a clock's) they are still right.
    for (int i = 0; i < 5000; ++i)
        f->Advance(std::to_string(i), 40, (i & 1) != 0);
    // Compared exactly, not nearly: whether the width was still remembered or had to be measured
    // again, the answer must be the same. The loop alternates regular and bold, so both kinds are
    // put under load.
    EXPECT_EQ(f->Advance("Level 12", 40, false), regular);
    EXPECT_GT(f->Advance("Level 12", 40, true), regular);
    EXPECT_LT(f->Advance("1", 40, false), f->Advance("11", 40, false));
    EXPECT_GT(f->Ascent(40, false), 20);
    EXPECT_GE(f->LineHeight(40, false), f->Ascent(40, false) + f->Descent(40, false) - 0.5f);

    const TexturePtr t = f->RenderRun("Play", 32, true);
    ASSERT_TRUE(t);
    // The texture may differ from the measured width by a few pixels, but not by a whole letter.
    EXPECT_NEAR(t->width(), f->Advance("Play", 32, true), 4);
    int ink = 0;
    // Starts at 3 and steps by 4 to read the fourth byte of each pixel, its alpha, and counts the
    // pixels that are more than half opaque. A texture of the right size but without glyphs would
    // fail here.
    for (size_t i = 3; i < t->pixels().size(); i += 4)
        ink += t->pixels()[i] > 128;
    EXPECT_GT(ink, 50);
    // Compares the pointers, so an equal but newly made texture would not pass.
    EXPECT_EQ(f->RenderRun("Play", 32, true), t) << "the run is cached";
    EXPECT_EQ(f->RenderRun("", 32, false), nullptr);

    // Rounding to the nearest whole number would give 31; the size goes up to 32 here. Even a
    // negative size has to give a usable, positive one.
    EXPECT_EQ(Font::QuantizePixelSize(31.2f), 32);
    EXPECT_EQ(Font::QuantizePixelSize(1000), 512) << "huge text is scaled up from 512-pixel runs";
    EXPECT_GT(Font::QuantizePixelSize(-5), 0);
    EXPECT_EQ(Font::Load("fonts/missing.ttf"), nullptr);
}

TEST(FontTest, RunsDrawnAtASmallSizeKeepTheSpacesBetweenThem)
{
    // A message of two styles, drawn at the sizes of a 540 x 960 and a 1080 x 1920 screen: each
    // run's glyphs end where the layout ends the run, so the space before the next run stays
    // (hinted glyphs at a small pixel size come out wider than the layout measured them).
    const FontPtr& f = Font::Default();
    ASSERT_TRUE(f);
    TextStyle base;
    base.size = 40;
    TextLayoutSettings s;
    s.box = {1200, 100};
    s.baseSize = 40;
    const std::string texts[] = {"Score 15 points in Endless Challenge <size=90%><b>(15 left)</size></b>",
                                 "Come back tomorrow <size=90%><b>(1 left)</size></b>",
                                 "Need 45 stars <b><size=100%>(26 left)</size></b> to unlock"};
    for (const std::string& text : texts)
        for (float pixelScale : {0.5f, 1.0f})
        {
            SCOPED_TRACE(text + " at " + std::to_string(pixelScale));
            const TextLayout l = LayoutText(ParseRichText(text, base), *f, s);
            ASSERT_GE(l.runs.size(), 2u);
            for (size_t i = 0; i + 1 < l.runs.size(); ++i)
            {
                const TextRun& run = l.runs[i];
                const int px = Font::QuantizePixelSize(run.style.size * pixelScale);
                const TexturePtr bitmap = f->RenderRun(run.text, px, run.style.bold);
                ASSERT_TRUE(bitmap);
                const Rect box =
                    Text::GlyphBox(run, {static_cast<float>(bitmap->width()), static_cast<float>(bitmap->height())}, px,
                                   f->Ascent(run.style.size, run.style.bold));
                EXPECT_LE(box.x + box.width, l.runs[i + 1].x + 0.5f)
                    << "\"" << run.text << "\" runs into \"" << l.runs[i + 1].text << "\"";
                EXPECT_NEAR(box.x, run.x, 0.01f);
            }
        }
}

TEST(FontTest, GlyphsTheRoundedFaceLacksComeFromTheFallbacksOnTheSameLine)
{
    const FontPtr& f = Font::Default();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->FaceCount(), 3u) << "the rounded face, the Chinese and the Japanese fallback";
    f->PreferFallback(Font::kChineseFallback);
    struct Case
    {
        char32_t c;
        int chinese, japanese; // the face with each preference
    };
    const Case cases[] = {
        {U'a', 0, 0},          {U'Ж', 0, 0},  {U'ğ', 0, 0}, // Latin and Cyrillic: the rounded face
        {U'画', 1, 2},         {U'ぴ', 1, 2},               // kanji and kana: the preferred one
        {U'잘', 1, 1},         {U'关', 1, 1},               // only in the Chinese subset
        {U'\U0001F0A1', 0, 0},                              // in no face: the rounded one's box
    };
    for (bool japanese : {false, true})
    {
        f->PreferFallback(japanese ? Font::kJapaneseFallback : Font::kChineseFallback);
        for (const Case& c : cases)
            EXPECT_EQ(f->FaceOfGlyph(c.c, false), japanese ? c.japanese : c.chinese)
                << static_cast<unsigned>(c.c) << (japanese ? " japanese" : " chinese");
    }
    EXPECT_EQ(f->MissingGlyphs("ok 半分 한 \xF0\x9F\x82\xA1", true), std::vector<char32_t>{U'\U0001F0A1'});
    // A mixed run: as wide as its parts, drawn into one picture as tall as the font's own.
    const float mixed = f->Advance("Level 5 半分", 40, true);
    EXPECT_NEAR(mixed, f->Advance("Level 5 ", 40, true) + f->Advance("半分", 40, true), 2);
    const TexturePtr t = f->RenderRun("Level 5 半分", 40, true);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->width(), mixed, 6);
    EXPECT_EQ(t->height(), f->RenderRun("Level", 40, true)->height());
    f->PreferFallback(Font::kChineseFallback);
}
