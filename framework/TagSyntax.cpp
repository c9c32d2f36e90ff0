/*
 * Cuts tag text into its pieces: CleanLine reduces a raw line to its content, and Tokenize splits
 * that into words, quoted strings and bracketed groups. CleanLine and Trim return views into the
 * caller's text, which must outlive them. Tokenize returns copies.
 */
#include "framework/TagSyntax.h"

namespace fw::tag
{

bool IsValidName(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
    {
        // A NUL ends the check, and what follows it is not looked at.
        if (c == '\0')
            return true;
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s)
{
    size_t b = 0;
    while (b < s.size() && IsWhite(s[b]))
        ++b;
    size_t e = s.size();
    while (e > b && IsWhite(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string_view CleanLine(std::string_view raw)
{
    size_t b = 0;
    while (b < raw.size() && IsWhite(raw[b]))
        ++b;
    std::string_view s = raw.substr(b);
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char c = s[i];
        // Only double quotes shield a comment sign: "a//b" stays whole, while 'a#b' is cut before
        // the #.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '#' || (c == '/' && i + 1 < s.size() && s[i + 1] == '/')))
        {
            s = s.substr(0, i);
            break;
        }
    }
    return Trim(s);
}

std::vector<std::string> Tokenize(std::string_view s)
{
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && IsWhite(s[i]))
        ++i;
    while (i < n)
    {
        const char c = s[i];
        if (c == '"' || c == '\'')
        {
            const size_t close = s.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? n : close;
            // An empty pair of quotes still yields a token, so an argument can be present and
            // empty.
            out.emplace_back(s.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
        }
        else if (c == '(' || c == '[')
        {
            // The first closing bracket of the same kind ends the token, so groups of one kind do
            // not nest.
            const size_t close = s.find(c == '(' ? ')' : ']', i + 1);
            const size_t end = close == std::string_view::npos ? n : close + 1;
            out.emplace_back(s.substr(i, end - i));
            i = end;
        }
        else
        {
            size_t end = i;
            // Only white space ends a word, so a quote or bracket in the middle of one stays part
            // of it.
            while (end < n && !IsWhite(s[end]))
                ++end;
            out.emplace_back(s.substr(i, end - i));
            i = end;
        }
        while (i < n && IsWhite(s[i]))
            ++i;
    }
    return out;
}

} // namespace fw::tag
