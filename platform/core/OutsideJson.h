// JSON that comes from outside the game: a download, a request body, a file in the data folder
// a player can edit. Such text is read with ParseOutsideJson, which refuses arrays and objects
// nested deeper than a bound before anything is built (copying, comparing or writing a value
// recurses once per level, so a deep enough document would overflow the stack), and such
// values go into log lines only through JsonPreview, which is short whatever the value holds.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace eng
{

// Deeper than anything the game or its servers send; far below what recursion can stand.
constexpr int kOutsideJsonDepth = 64;

// The document, or a discarded value (is_discarded()) when the text is not JSON or nests
// deeper than maxDepth; `why` (when given) then says which. Never throws.
nlohmann::json ParseOutsideJson(std::string_view text, std::string* why = nullptr, int maxDepth = kOutsideJsonDepth);

// How deep arrays and objects nest at the deepest point of the text (strings skipped), counted
// without parsing and without recursion; stops counting once past `stopAt`.
int JsonNesting(std::string_view text, int stopAt = kOutsideJsonDepth);

// One line of at most about maxChars bytes showing a value, for log lines: long texts and lists
// are cut ("..."), nesting beyond a few levels shows as [...] or {...}, and bytes that are not
// UTF-8 are replaced. Never throws and never recurses more than a few levels.
std::string JsonPreview(const nlohmann::json& value, std::size_t maxChars = 80);

} // namespace eng
