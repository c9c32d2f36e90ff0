/*
 * Turns marked-up text into a flat list of styled spans in one left-to-right pass, and keeps the
 * shared icon list that sprite spans index into. Ordinary characters gather in the parser's
 * buffer; a recognised tag first flushes them under the style in force, then changes that style or
 * emits an icon or a break. A refused tag leaves the parser untouched, so its characters go into
 * the buffer as text. Icon numbers are checked on lookup and not while parsing.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace eng
{

namespace
{
std::vector<std::shared_ptr<Sprite>> g_icons;

// A tag longer than this is plain text (no real tag is).
constexpr size_t kMaxTagLength = 48;

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces and both kinds of quote in any mix without pairing them, so "3" and '3 both give
// 3. The result still points into the caller's characters.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\''))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\''))
        s.remove_suffix(1);
    return s;
}

// The whole string must be a number: "12px" fails although its digits parse. from_chars refuses a
// leading plus, hence the skip, and it accepts "inf" and "nan", hence the finite test. Use out
// only after true, as a failed call may have written to it.
bool ParseFloat(std::string_view s, float& out)
{
    if (s.empty())
        return false;
    if (s.front() == '+')
        s.remove_prefix(1);
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseInt(std::string_view s, int& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Accepts #RRGGBB or #RRGGBBAA. The length test also keeps s[i + 1] in range, and out is written
// only when every digit is valid. #80FF00 gives 128/255, 1 and 0, with alpha left at 1.
bool ParseColor(std::string_view s, Color& out)
{
    if (s.size() != 7 && s.size() != 9)
        return false;
    if (s.front() != '#')
        return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k)
    {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

struct Parser
{
    TextStyle base;
    std::vector<TextSpan> out;
    std::string buffer;
    // Values of the open size and colour tags, innermost last. An empty stack means the base style
    // applies.
    std::vector<float> sizes;
    std::vector<Color> colors;
    // A depth and not a flag, so in <b><b>x</b>y</b> the y is still bold.
    int bold = 0;

    TextStyle Current() const
    {
        TextStyle s = base;
        if (!sizes.empty())
            s.size = sizes.back();
        if (!colors.empty())
            s.color = colors.back();
        s.bold = base.bold || bold > 0;
        return s;
    }

    // Must run before any change to the stacks or the bold depth, because the whole buffer takes
    // the style current at this moment. Text whose style equals the previous text span's is
    // appended to it, so a<b></b>b ends as the single span "ab".
    void Flush()
    {
        if (buffer.empty())
            return;
        const TextStyle s = Current();
        if (!out.empty() && out.back().icon < 0 && !out.back().lineBreak && out.back().style == s)
            out.back().text += buffer;
        else
            out.push_back({buffer, s, -1, false});
        buffer.clear();
    }

    void Break()
    {
        Flush();
        out.push_back({{}, Current(), -1, true});
    }

    // Applies a tag (the text between < and >); false when it is not one of ours.
    bool Tag(std::string_view raw)
    {
        const std::string tag = Lower(raw);
        std::string_view t = tag;
        if (t == "b")
        {
            Flush();
            ++bold;
            return true;
        }
        if (t == "/b")
        {
            Flush();
            bold = std::max(0, bold - 1);
            return true;
        }
        if (t == "br")
        {
            Break();
            return true;
        }
        if (t == "/size")
        {
            Flush();
            if (!sizes.empty())
                sizes.pop_back();
            return true;
        }
        if (t == "/color")
        {
            Flush();
            if (!colors.empty())
                colors.pop_back();
            return true;
        }
        // Lower swaps bytes one for one, so a position found in the lowered copy is also right in
        // raw.
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            return false;
        std::string_view name = t.substr(0, eq);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        // Colour values keep their letters' case for the parser; hex digits ignore it anyway.
        const std::string_view value = Trim(raw.substr(eq + 1));
        if (name == "size")
        {
            // A percentage is of the base size, not of the enclosing tag, while a signed value
            // adds to the current size. With a base of 40, 150% gives 60, a nested +10 gives 70,
            // and a nested 50% gives 20.
            float v = 0;
            float size = 0;
            if (!value.empty() && value.back() == '%')
            {
                if (!ParseFloat(value.substr(0, value.size() - 1), v))
                    return false;
                size = base.size * v / 100.0f;
            }
            else if (!value.empty() && (value.front() == '+' || value.front() == '-'))
            {
                if (!ParseFloat(value, v))
                    return false;
                size = Current().size + v;
            }
            else
            {
                if (!ParseFloat(value, v))
                    return false;
                size = v;
            }
            // Refused before the flush, so a tag such as <size=-50> at size 40 shows as text and
            // pushes nothing.
            if (!(size > 0))
                return false;
            Flush();
            sizes.push_back(std::min(size, 4096.0f));
            return true;
        }
        if (name == "color" || name == "colour")
        {
            Color c;
            if (!ParseColor(value, c))
                return false;
            Flush();
            colors.push_back(c);
            return true;
        }
        // The name is cut only at the equals sign, so <sprite index=3> arrives here with its inner
        // space.
        if (name == "sprite" || name == "sprite index")
        {
            int index = -1;
            if (!ParseInt(value, index) || index < 0)
                return false;
            Flush();
            out.push_back({{}, Current(), index, false});
            return true;
        }
        return false;
    }
};
} // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, const TextStyle& base, bool richText)
{
    Parser p;
    p.base = base;
    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (c == '\n')
        {
            p.Break();
            ++i;
            continue;
        }
        // Dropped, so a CR LF pair makes one break.
        if (c == '\r')
        {
            ++i;
            continue;
        }
        if (richText && c == '<')
        {
            size_t j = i + 1;
            // Looks ahead for the closing bracket, giving up at another opening one, a line feed
            // or the length limit. On failure only the < becomes text and scanning resumes right
            // after it, so <<b> shows one < and still turns bold on.
            while (j < text.size() && j - i <= kMaxTagLength && text[j] != '>' && text[j] != '<' && text[j] != '\n')
                ++j;
            if (j < text.size() && text[j] == '>' && p.Tag(text.substr(i + 1, j - i - 1)))
            {
                i = j + 1;
                continue;
            }
        }
        p.buffer += c;
        ++i;
    }
    p.Flush();
    // A member of a local is not moved implicitly on return, so without the move the vector would
    // be copied.
    return std::move(p.out);
}

std::vector<TextSpan> PlainTextSpans(std::string_view text, const TextStyle& base)
{
    TextSpan span;
    span.style = base;
    span.text.reserve(text.size());
    for (const char c : text)
    {
        // The unsigned cast keeps bytes of 0x80 and above from comparing as negative. Multi-byte
        // UTF-8 characters use only such bytes, so they pass through whole.
        const auto u = static_cast<unsigned char>(c);
        span.text += u < 0x20 || u == 0x7F ? ' ' : c;
    }
    if (span.text.empty())
        return {};
    return {std::move(span)};
}

void RichText::SetIconSheet(std::vector<std::shared_ptr<Sprite>> icons) { g_icons = std::move(icons); }

const std::vector<std::shared_ptr<Sprite>>& RichText::iconSheet() { return g_icons; }

// The pointer is borrowed from the list, so do not keep it across a SetIconSheet call. It can be
// null for a valid index too, when that entry is empty.
const Sprite* RichText::Icon(int index)
{
    if (index < 0 || index >= static_cast<int>(g_icons.size()))
        return nullptr;
    return g_icons[static_cast<size_t>(index)].get();
}

float RichText::IconAspect(int index)
{
    const Sprite* s = Icon(index);
    // A sprite without height counts as missing, which also avoids dividing by zero. A 96 x 48
    // icon gives 2.
    if (!s || s->rect().height <= 0)
        return 0;
    return s->rect().width / s->rect().height;
}

} // namespace eng
