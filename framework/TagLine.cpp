/*
 * Turns the stored argument strings of a line into numbers, flags, vectors, colours and rotations.
 * The readers fetch their string through Arg, which checks the index, and set their output to its
 * default before parsing, so a failed read leaves no half-written value. Integers go through
 * ParseInteger and a range check for the target type. Bracketed groups go through ReadGroup into a
 * local array, which is copied out after the whole group has been read.
 */
#include "framework/TagLine.h"

#include "framework/TagSyntax.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace fw
{

namespace
{

// GetOrgArg returns a reference, so a missing argument needs a string that outlives the call.
const std::string kNone;

// A decimal integer with an optional sign, white space around it; the magnitude and sign.
bool ParseInteger(std::string_view s, bool& negative, uint64_t& magnitude)
{
    s = tag::Trim(s);
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-'))
    {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // A digit must follow the sign directly, which refuses "+-5" and "- 5". The parse must then
    // use up the whole string, so "12x" fails, as does a magnitude beyond 64 bits.
    if (s.empty() || s[0] < '0' || s[0] > '9')
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, 10);
    return ec == std::errc{} && end == s.data() + s.size();
}

template <class T> bool ParseSigned(std::string_view s, T& out)
{
    bool negative = false;
    uint64_t m = 0;
    if (!ParseInteger(s, negative, m))
        return false;
    using Limits = std::numeric_limits<T>;
    const uint64_t maxPositive = static_cast<uint64_t>(Limits::max());
    if (!negative)
    {
        if (m > maxPositive)
            return false;
        out = static_cast<T>(m);
        return true;
    }
    if (m > maxPositive + 1)
        return false;
    // The lowest value has no positive twin, so negating it would overflow: for int32_t,
    // "-2147483648" has magnitude 2147483648, one above the maximum, and is mapped to min()
    // directly.
    out = m == maxPositive + 1 ? Limits::min() : -static_cast<T>(m);
    return true;
}

// A decimal number with the dot as separator, whatever the locale; only finite values.
bool ParseFloat(std::string_view s, float& out)
{
    s = tag::Trim(s);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    // from_chars takes no leading plus, so one was removed above; a second one, or one after a
    // minus, is refused here.
    if (s.empty() || s[0] == '+' || (s[0] == '-' && s.size() > 1 && s[1] == '+'))
        return false;
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars also accepts words such as "inf" and "nan", hence the finite check.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e' || c == 'f'; }

// "(a, b, c)" or "[a b c]" (either bracket at either end) into `count` numbers. A component
// that does not read as a number counts as 0; a C-style "f" suffix ("1.5f") is allowed.
bool ReadGroup(std::string_view s, int count, float* out)
{
    if (s.size() < 2 || (s.front() != '(' && s.front() != '[') || (s.back() != ')' && s.back() != ']'))
        return false;
    size_t i = 1;
    const auto skip = [&]
    {
        while (i < s.size() && (tag::IsWhite(s[i]) || s[i] == ','))
            ++i;
    };
    for (int k = 0; k < count; ++k)
    {
        skip();
        const size_t start = i;
        while (i < s.size() && IsNumberChar(s[i]))
            ++i;
        std::string_view run = s.substr(start, i - start);
        // Too few components end up here, as does a character that cannot be part of a number:
        // "(1)" read as two numbers, or "(a, 2)". A run such as "1-2" is made of number characters
        // but does not parse, so it counts as 0.
        if (run.empty())
            return false;
        if (run.size() > 1 && run.back() == 'f')
            run.remove_suffix(1);
        float v = 0;
        out[k] = ParseFloat(run, v) ? v : 0.0f;
    }
    skip();
    // The closing bracket must come right after the last expected component, so "(1 2 3)" read as
    // two numbers stops at the 3 and fails.
    return i < s.size() && (s[i] == ')' || s[i] == ']');
}

} // namespace

const std::string* TagLine::Arg(int argc) const
{
    if (argc < 0 || argc >= ArgCount())
        return nullptr;
    return &m_tags[static_cast<size_t>(argc)];
}

const std::string& TagLine::GetOrgArg(int argc) const
{
    const std::string* a = Arg(argc);
    return a ? *a : kNone;
}

bool TagLine::GetArgString(int argc, std::string& s) const
{
    s.clear();
    const std::string* a = Arg(argc);
    if (!a)
        return false;
    // A lone quote character is shorter than two and is kept. An empty argument still returns
    // true, unlike in the number readers.
    if (a->size() >= 2 && a->front() == '"' && a->back() == '"')
        s = a->substr(1, a->size() - 2);
    else
        s = *a;
    return true;
}

bool TagLine::GetArgInt(int argc, int32_t& n) const
{
    n = 0;
    const std::string* a = Arg(argc);
    return a && !a->empty() && ParseSigned(*a, n);
}

bool TagLine::GetArgInt64(int argc, int64_t& n) const
{
    n = 0;
    const std::string* a = Arg(argc);
    return a && !a->empty() && ParseSigned(*a, n);
}

bool TagLine::GetArgDword(int argc, uint32_t& n) const
{
    n = 0;
    const std::string* a = Arg(argc);
    bool negative = false;
    uint64_t m = 0;
    if (!a || a->empty() || !ParseInteger(*a, negative, m))
        return false;
    // The range is 0 to 4294967295; "-0" passes as 0 while "-1" is refused.
    if (m > std::numeric_limits<uint32_t>::max() || (negative && m != 0))
        return false;
    n = static_cast<uint32_t>(m);
    return true;
}

bool TagLine::GetArgFloat(int argc, float& f) const
{
    f = 0;
    const std::string* a = Arg(argc);
    return a && !a->empty() && ParseFloat(*a, f);
}

bool TagLine::GetArgBool(int argc, bool& b) const
{
    b = false;
    const std::string* a = Arg(argc);
    if (!a || a->empty())
        return false;
    const char first = (*a)[0];
    // The first character alone can decide, so "10" and "yellow" read as true. The return value
    // says whether the argument was readable; the flag itself is in b.
    if (EqualsNoCase(*a, "TRUE") || EqualsNoCase(*a, "YES") || first == '1' || first == 'Y' || first == 'y')
    {
        b = true;
        return true;
    }
    return EqualsNoCase(*a, "FALSE") || EqualsNoCase(*a, "NO") || first == '0' || first == 'N' || first == 'n';
}

bool TagLine::GetArgVector2(int argc, eng::Vector2& v) const
{
    v = {};
    const std::string* a = Arg(argc);
    float c[2] = {};
    if (!a || !ReadGroup(*a, 2, c))
        return false;
    v = {c[0], c[1]};
    return true;
}

bool TagLine::GetArgVector3(int argc, eng::Vector3& v) const
{
    v = {};
    const std::string* a = Arg(argc);
    float c[3] = {};
    if (!a || !ReadGroup(*a, 3, c))
        return false;
    v = {c[0], c[1], c[2]};
    return true;
}

bool TagLine::GetArgColor(int argc, eng::Color& out, bool forceFloat) const
{
    out = eng::Color::White();
    const std::string* a = Arg(argc);
    float c[4] = {};
    if (!a || !ReadGroup(*a, 4, c))
        return false;
    // One component above 1 rescales all four, alpha included: "[255 128 0 255]" becomes about (1,
    // 0.5, 0, 1), while "(1, 1, 1, 1)" stays as it is. A group of three numbers has already failed
    // above and leaves white.
    if (!forceFloat && (c[0] > 1 || c[1] > 1 || c[2] > 1 || c[3] > 1))
        for (float& x : c)
            x *= 0.003921569f;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool TagLine::GetArgQuaternion(int argc, Quaternion& q, bool normalized) const
{
    q = {};
    const std::string* a = Arg(argc);
    float c[4] = {};
    if (!a || !ReadGroup(*a, 4, c))
        return false;
    if (normalized)
    {
        const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
        // A zero group has no direction: it reads as no rotation.
        if (!(len > 0) || !std::isfinite(len))
            return true;
        // "(0, 0, 3, 4)" has length 5 and becomes (0, 0, 0.6, 0.8).
        for (float& x : c)
            x /= len;
    }
    q = {c[0], c[1], c[2], c[3]};
    return true;
}

} // namespace fw
