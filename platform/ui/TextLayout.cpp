/*
 * Lays text out in passes: spans become atoms (words, runs of spaces, breaks), atoms are filled
 * into lines, lines get widths and heights, and the lines kept are placed in the box as runs.
 * Measure bundles the passes before placement, so best fit can repeat them at trial scales and
 * LayoutText can run them once more at the scale chosen. Spaces wait in a pending list until a
 * word follows on the same line, which keeps trailing spaces out of line widths and alignment. No
 * state survives a call.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
constexpr float kIconHeight = 1.0f; // em
constexpr float kIconDrop = 0.15f;  // em below the baseline
// Allowance for rounding in summed widths and heights, so text that exactly fills the box still
// counts as fitting.
constexpr float kFitSlack = 0.01f;

// Text of one style, or an icon when icon >= 0 (text is then empty).
struct Piece
{
    std::string text;
    int icon = -1;
    TextStyle style;
    float width = 0;
    float x = 0; // within its line
};

// The unit of line breaking. A word holds several pieces when the style changes or an icon stands
// inside it without a space, and those pieces wrap together.
struct Atom
{
    enum Kind
    {
        Word,
        Space,
        Break,
    } kind = Word;
    std::vector<Piece> pieces;
    TextStyle style;
    float width = 0;
};

struct Line
{
    std::vector<Piece> pieces;
    TextStyle style; // for the height of an empty line
    float width = 0; // without trailing spaces
    // Where the next piece goes. It runs ahead of width while spaces have been placed and their
    // word has not.
    float cursor = 0;
};

// A newline character inside a span's text is ordinary word text here; line breaks arrive as spans
// with lineBreak set.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::vector<Atom> Atomize(const std::vector<TextSpan>& spans, float scale, const TextMetrics& m,
                          const std::function<float(int)>& iconAspect)
{
    std::vector<Atom> atoms;
    Atom word;
    // Closes the word being gathered. Does nothing when none is open, so callers need not check.
    auto flushWord = [&]
    {
        if (word.pieces.empty())
            return;
        word.width = 0;
        for (const Piece& p : word.pieces)
            word.width += p.width;
        atoms.push_back(std::move(word));
        word = Atom{};
    };
    for (const TextSpan& span : spans)
    {
        TextStyle style = span.style;
        style.size *= scale;
        if (span.lineBreak)
        {
            // The open word belongs before the break, so it has to be stored first.
            flushWord();
            atoms.push_back({Atom::Break, {}, style, 0});
            continue;
        }
        if (span.icon >= 0)
        {
            const float aspect = iconAspect ? iconAspect(span.icon) : 0.0f;
            // Written as !(aspect > 0) so that NaN is rejected too. A skipped icon does not end
            // the word: text on both sides stays joined.
            if (!(aspect > 0) || !std::isfinite(aspect))
                continue;
            Piece p{{}, span.icon, style, style.size * kIconHeight * aspect};
            // An icon joins the open word, so it wraps together with text that touches it.
            word.pieces.push_back(std::move(p));
            continue;
        }
        const std::string& t = span.text;
        size_t i = 0;
        while (i < t.size())
        {
            size_t j = i;
            if (IsSpace(t[i]))
            {
                while (j < t.size() && IsSpace(t[j]))
                    ++j;
                flushWord();
                // Tabs turn into single spaces: a tab and a space are measured and kept as two
                // spaces.
                std::string spaces(j - i, ' ');
                const float w = m.Advance(spaces, style.size, style.bold);
                atoms.push_back({Atom::Space, {Piece{spaces, -1, style, w}}, style, w});
            }
            else
            {
                while (j < t.size() && !IsSpace(t[j]))
                    ++j;
                std::string text = t.substr(i, j - i);
                const float w = m.Advance(text, style.size, style.bold);
                // The word stays open at the end of the span, so a word whose style changes midway
                // is still one atom.
                word.pieces.push_back({std::move(text), -1, style, w});
            }
            i = j;
        }
    }
    // The last word has no space or break after it to close it.
    flushWord();
    return atoms;
}

// Splits a word into single code points (and icons), each measured alone.
std::vector<Piece> SplitChars(const Atom& word, const TextMetrics& m)
{
    std::vector<Piece> out;
    for (const Piece& p : word.pieces)
    {
        if (p.icon >= 0)
        {
            out.push_back(p);
            continue;
        }
        for (size_t i = 0; i < p.text.size();)
        {
            const size_t n = Utf8Length(p.text, i);
            std::string ch = p.text.substr(i, n);
            const float w = m.Advance(ch, p.style.size, p.style.bold);
            out.push_back({std::move(ch), -1, p.style, w});
            i += n;
        }
    }
    return out;
}

// Whether a word is of a script that puts spaces between words (Latin, Greek, Cyrillic,
// Korean...): breaking it inside is a last resort. Japanese and Chinese break between any two
// characters.
bool SpacedWord(const Atom& word)
{
    for (const Piece& p : word.pieces)
        for (size_t i = 0; i < p.text.size(); i += Utf8Length(p.text, i))
        {
            // Setting bit 0x20 folds ASCII capitals onto small letters: 'Q' (0x51) becomes 'q'
            // (0x71). Digits and ASCII punctuation do not match, so splitting "1,000" is not
            // reported as a broken word.
            const auto b = static_cast<unsigned char>(p.text[i]);
            if (b < 0x80 ? ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') : b < 0xE0)
                return true; // letters up to U+07FF
            if (b < 0xF0 && i + 2 < p.text.size())
            {
                // Joins the payload bits of a three-byte sequence: EA B0 80 gives 0xA000 + 0xC00 +
                // 0 = U+AC00, the first hangul syllable.
                const unsigned cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(p.text[i + 1]) & 0x3Fu) << 6) |
                                    (static_cast<unsigned char>(p.text[i + 2]) & 0x3Fu);
                if (cp >= 0xAC00 && cp <= 0xD7AF)
                    return true; // hangul syllables
            }
        }
    return false;
}

// Greedy filling: a word goes on the current line if it fits, else on a new one, and is split when
// it does not fit there either. Sets brokeWord but never clears it, so the caller must pass it in
// as false.
std::vector<Line> BreakLines(const std::vector<Atom>& atoms, const TextStyle& first, float maxWidth, bool wrap,
                             const TextMetrics& m, bool& brokeWord)
{
    // There is at least one line even for empty text, so lines.back() is valid throughout and
    // empty text still has a height.
    std::vector<Line> lines(1);
    lines[0].style = first;
    std::vector<Piece> pending; // spaces waiting for the next word on this line
    bool afterWrap = false;
    // The style is taken by value: it may be the last line's own, which push_back can move.
    auto newLine = [&](TextStyle style, bool wrapped)
    {
        // Drops spaces left at the line's end, so a wrap swallows the gap between two words.
        pending.clear();
        lines.push_back({});
        lines.back().style = style;
        afterWrap = wrapped;
    };
    auto place = [&](Line& line, Piece p)
    {
        p.x = line.cursor;
        line.cursor += p.width;
        line.width = line.cursor;
        line.pieces.push_back(std::move(p));
    };
    // Moves the cursor but not the width; placing the word that follows brings the width up to
    // date.
    auto placePending = [&](Line& line)
    {
        for (Piece& s : pending)
        {
            s.x = line.cursor;
            line.cursor += s.width;
            line.pieces.push_back(std::move(s));
        }
        pending.clear();
    };
    for (const Atom& a : atoms)
    {
        switch (a.kind)
        {
        case Atom::Break:
            newLine(a.style, false);
            break;
        case Atom::Space:
            if (lines.back().pieces.empty() && pending.empty() && afterWrap)
                break; // no leading space on a wrapped line
            pending.push_back(a.pieces[0]);
            break;
        case Atom::Word:
        {
            float spaceW = 0;
            for (const Piece& s : pending)
                spaceW += s.width;
            // With a box of 100, a cursor at 60 and a space of 10, a word of 30 stays and one of
            // 35 wraps. A line without pieces never wraps here, since a new line would give no
            // more room.
            if (wrap && !lines.back().pieces.empty() && lines.back().cursor + spaceW + a.width > maxWidth + kFitSlack)
            {
                newLine(lines.back().style, true);
                spaceW = 0;
            }
            // Spaces at the start of the text or after an explicit break are placed too, so
            // indentation is kept.
            placePending(lines.back());
            if (wrap && lines.back().cursor + a.width > maxWidth + kFitSlack)
            {
                // Too long for any line: break it between characters.
                brokeWord = brokeWord || SpacedWord(a);
                for (Piece& p : SplitChars(a, m))
                {
                    // A line takes at least one character or icon however narrow the box is, so a
                    // zero width gives one per line instead of endless empty lines.
                    if (!lines.back().pieces.empty() && lines.back().cursor + p.width > maxWidth + kFitSlack)
                        newLine(p.style, true);
                    place(lines.back(), std::move(p));
                }
            }
            else
                for (const Piece& p : a.pieces)
                    place(lines.back(), p);
            afterWrap = false;
            break;
        }
        }
    }
    return lines;
}

// lines, info and boxHeight run in parallel: the same index means the same line.
struct Measured
{
    std::vector<Line> lines;
    std::vector<TextLine> info;
    std::vector<float> boxHeight; // each line's own height before spacing
    float width = 0;
    float height = 0; // all lines
    bool brokeWord = false;
};

Measured Measure(const std::vector<TextSpan>& spans, const TextMetrics& m, const TextLayoutSettings& s, float scale,
                 const std::function<float(int)>& iconAspect)
{
    Measured out;
    TextStyle first;
    first.size = s.baseSize;
    if (!spans.empty())
        first = spans.front().style;
    // Atomize scales its own copies of the styles, so this one needs scaling separately.
    first.size *= scale;
    const auto atoms = Atomize(spans, scale, m, iconAspect);
    out.lines = BreakLines(atoms, first, s.box.x, s.horizontal == HorizontalWrapMode::Wrap, m, out.brokeWord);
    for (const Line& line : out.lines)
    {
        TextLine info;
        info.width = line.width;
        float lh = 0;
        // Widens the line's extents to take in one style. An icon uses its fixed box instead of
        // the font's ascent and descent: at size 40 it reaches 34 above the baseline and 6 below.
        auto addStyle = [&](const TextStyle& st, bool icon)
        {
            if (icon)
            {
                info.ascent = std::max(info.ascent, st.size * (kIconHeight - kIconDrop));
                info.descent = std::max(info.descent, st.size * kIconDrop);
                lh = std::max(lh, m.LineHeight(st.size, st.bold));
                return;
            }
            info.ascent = std::max(info.ascent, m.Ascent(st.size, st.bold));
            info.descent = std::max(info.descent, m.Descent(st.size, st.bold));
            lh = std::max(lh, m.LineHeight(st.size, st.bold));
        };
        // A blank line takes its height from the style it was started with.
        if (line.pieces.empty())
            addStyle(line.style, false);
        for (const Piece& p : line.pieces)
            addStyle(p.style, p.icon >= 0);
        // The line's own box: at least its ascent and descent.
        out.boxHeight.push_back(std::max(lh, info.ascent + info.descent));
        out.info.push_back(info);
        out.width = std::max(out.width, info.width);
    }
    return out;
}

// Total height of the first n lines.
float StackHeight(const std::vector<float>& boxHeight, size_t n, float spacing)
{
    // Spacing scales the step to the next line, so the last line counts unscaled: three lines of
    // 20 at spacing 1.5 give 30 + 30 + 20 = 80.
    float h = 0;
    for (size_t i = 0; i < n; ++i)
        h += i + 1 < n ? boxHeight[i] * spacing : boxHeight[i];
    return h;
}

// Counts the height of all lines even in Truncate mode, so best fit shrinks the text before any
// line is dropped.
bool Fits(const Measured& ms, const TextLayoutSettings& s)
{
    // Best fit shrinks a text rather than break one of its words across lines.
    return !ms.brokeWord && ms.width <= s.box.x + kFitSlack &&
           StackHeight(ms.boxHeight, ms.boxHeight.size(), s.lineSpacing) <= s.box.y + kFitSlack;
}
} // namespace

// Needs i < s.size(). The result is at least 1, which keeps loops that step by it moving over
// broken bytes.
size_t Utf8Length(std::string_view s, size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (c >= 0xF0 && c < 0xF8)
        n = 4;
    else if (c >= 0xE0)
        n = 3;
    else if (c >= 0xC0)
        n = 2;
    if (c >= 0xF8 || i + n > s.size())
        return 1;
    // A byte that does not continue the sequence makes the lead byte stand alone: for C3 41 the
    // result is 1, and the 'A' is read next.
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 1;
    return n;
}

Rect IconBox(const TextRun& run, float aspect)
{
    const float h = run.style.size * kIconHeight;
    return {run.x, run.baseline - run.style.size * kIconDrop, h * aspect, h};
}

TextLayout LayoutText(const std::vector<TextSpan>& spans, const TextMetrics& m, const TextLayoutSettings& settings,
                      const std::function<float(int)>& iconAspect)
{
    TextLayoutSettings s = settings;
    // A negative, NaN or infinite extent becomes 0. Infinity therefore does not mean unlimited;
    // the Overflow modes do that.
    s.box.x = std::isfinite(s.box.x) ? std::max(0.0f, s.box.x) : 0.0f;
    s.box.y = std::isfinite(s.box.y) ? std::max(0.0f, s.box.y) : 0.0f;
    if (!std::isfinite(s.lineSpacing))
        s.lineSpacing = 1;

    float scale = 1;
    if (s.bestFit && s.baseSize > 0)
    {
        // Whole sizes inside the range: 10.5 .. 39.5 searches 11 .. 39. hi never starts below lo,
        // so at least one size is tried.
        int lo = static_cast<int>(std::ceil(std::max(1.0f, s.minSize)));
        int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), s.maxSize)));
        int best = lo;
        // Binary search, taking it that sizes above one that fails fail too. For 10 .. 40 it tries
        // 25, then 33 if that fits or 17 if not.
        while (lo <= hi)
        {
            const int mid = lo + (hi - lo) / 2;
            if (Fits(Measure(spans, m, s, static_cast<float>(mid) / s.baseSize, iconAspect), s))
            {
                best = mid;
                lo = mid + 1;
            }
            else
                hi = mid - 1;
        }
        // One factor serves all spans, so their proportions hold: base 40 with best 20 turns a
        // span of 60 into 30.
        scale = static_cast<float>(best) / s.baseSize;
    }

    Measured ms = Measure(spans, m, s, scale, iconAspect);
    TextLayout out;
    out.scale = scale;
    out.brokeWord = ms.brokeWord;

    size_t keep = ms.lines.size();
    if (s.vertical == VerticalWrapMode::Truncate)
    {
        keep = 1;
        // Adds lines while the stack fits: with lines of 20, spacing 1 and a height of 50, two
        // stay (40) and a third (60) does not.
        while (keep < ms.lines.size() && StackHeight(ms.boxHeight, keep + 1, s.lineSpacing) <= s.box.y + kFitSlack)
            ++keep;
        out.truncated = keep < ms.lines.size();
    }
    const float total = StackHeight(ms.boxHeight, keep, s.lineSpacing);

    // Relies on TextAnchor listing its rows top to bottom, each left to right: MiddleRight is 5,
    // so column 2, row 1. Reordering the enum breaks this.
    const int col = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    // Y points up, so lines are placed downward from top. In a box 100 high, text 40 high starts
    // at 100, 70 or 40 for the upper, middle and lower rows.
    float top = s.box.y;
    if (row == 1)
        top = s.box.y - (s.box.y - total) * 0.5f;
    else if (row == 2)
        top = total;

    for (size_t i = 0; i < keep; ++i)
    {
        TextLine info = ms.info[i];
        const float boxH = ms.boxHeight[i];
        // Splits the spare height evenly above and below: a box of 24 with ascent 15 and descent 5
        // leaves 2 above, putting the baseline 17 under top.
        info.baseline = top - (boxH - info.ascent - info.descent) * 0.5f - info.ascent;
        // The free width is shared as 0, a half or all of it on the left. A line wider than the
        // box gives a negative share and overhangs.
        info.x = (s.box.x - info.width) * (col * 0.5f);
        top -= boxH * s.lineSpacing;
        out.lines.push_back(info);
        out.width = std::max(out.width, info.width);

        for (const Piece& p : ms.lines[i].pieces)
        {
            // Fetched again for each piece, because push_back may move the runs.
            TextRun* last = out.runs.empty() ? nullptr : &out.runs.back();
            if (p.icon < 0 && last && last->icon < 0 && last->line == static_cast<int>(i) && last->style == p.style)
            {
                last->text += p.text;
                // From the run's left edge to this piece's right edge, so spaces between merged
                // words are included.
                last->width = p.x + p.width + info.x - last->x;
                continue;
            }
            TextRun r;
            r.text = p.text;
            r.icon = p.icon;
            r.x = info.x + p.x;
            r.baseline = info.baseline;
            r.width = p.width;
            r.style = p.style;
            r.line = static_cast<int>(i);
            out.runs.push_back(std::move(r));
        }
    }
    // Runs of spaces alone draw nothing.
    out.runs.erase(std::remove_if(out.runs.begin(), out.runs.end(),
                                  [](const TextRun& r) {
                                      // Such runs arise where a space differs in style from its
                                      // neighbours. Removing them shifts nothing, since positions
                                      // are already fixed.
                                      return r.icon < 0 && std::all_of(r.text.begin(), r.text.end(),
                                                                       [](char c) { return IsSpace(c); });
                                  }),
                   out.runs.end());
    out.height = total;
    return out;
}

} // namespace eng
