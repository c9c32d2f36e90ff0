// The pieces of the tag text grammar that the parser and the argument readers share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw::tag
{

// Code units 0 .. 30 and the space; 31 is not white space.
constexpr bool IsWhite(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= 30 || u == 32;
}

// Non-empty, only ASCII letters, digits, "-" and "_".
bool IsValidName(std::string_view s);

// Without leading white space, without a comment ("//" or "#" outside double quotes) and
// without trailing white space.
std::string_view CleanLine(std::string_view raw);

// A cleaned line's tokens: "quoted" or 'quoted' (without the quotes; an unclosed quote runs to
// the end of the line), (bracketed) and [bracketed] (with the brackets), or plain words.
std::vector<std::string> Tokenize(std::string_view cleaned);

// White space trimmed from both ends.
std::string_view Trim(std::string_view s);

} // namespace fw::tag
