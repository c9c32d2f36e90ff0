/*
 * Turns untrusted JSON text into a value, and values into short log text. Parsing first scans the
 * raw text for nesting depth, so a document that is too deep never reaches the parser; a refusal
 * comes back as a discarded value. The preview walks a value recursively, appending to one shared
 * string whose length tells every level when to stop, and the outermost call makes the final cut.
 */
#include "platform/core/OutsideJson.h"

namespace eng
{
namespace
{
constexpr int kPreviewDepth = 3;

// Cuts `s` to at most `max` bytes without splitting a UTF-8 character.
void CutOnCharacter(std::string& s, std::size_t max)
{
    if (s.size() <= max)
        return;
    std::size_t at = max;
    // Steps back while the first dropped byte is a UTF-8 continuation byte: "aé" is 3 bytes, so a
    // cut at 2 moves to 1 and leaves "a".
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    s.resize(at);
}

// The replace handler matters because dump() by default throws on invalid UTF-8.
std::string Scalar(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

void Preview(const nlohmann::json& v, int depth, std::size_t max, std::string& out)
{
    // Strictly greater, so text of exactly max bytes counts as complete and gets no dots.
    if (out.size() > max)
        return;
    if (v.is_array() || v.is_object())
    {
        const bool array = v.is_array();
        // Empty containers still print as [] or {} at this depth; [[[[1]]]] becomes [[[[...]]]].
        if (depth >= kPreviewDepth && !v.empty())
        {
            out += array ? "[...]" : "{...}";
            return;
        }
        out += array ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it)
        {
            if (out.size() > max)
                return; // the caller cuts and marks the line
            if (!first)
                out += ',';
            first = false;
            if (!array)
                out += Scalar(nlohmann::json(it.key())) + ':';
            Preview(*it, depth + 1, max, out);
        }
        out += array ? ']' : '}';
        return;
    }
    if (v.is_string() && v.get_ref<const std::string&>().size() > max)
    {
        // Shortened before dumping, so a huge string is not escaped in full.
        std::string s = v.get_ref<const std::string&>();
        CutOnCharacter(s, max);
        out += Scalar(nlohmann::json(s));
        return;
    }
    out += Scalar(v);
}
} // namespace

int JsonNesting(std::string_view text, int stopAt)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > deepest)
                deepest = depth;
            // One level past the limit settles the answer, so the result is at most stopAt + 1.
            if (deepest > stopAt)
                break;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

nlohmann::json ParseOutsideJson(std::string_view text, std::string* why, int maxDepth)
{
    const auto refuse = [why](std::string reason)
    {
        if (why)
            *why = std::move(reason);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    };
    if (JsonNesting(text, maxDepth) > maxDepth)
        return refuse("nested deeper than " + std::to_string(maxDepth) + " levels");
    try
    {
        nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end());
        if (why)
            why->clear();
        return doc;
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // The exception's own text quotes the input; the position is enough.
        return refuse("not JSON (error at byte " + std::to_string(e.byte) + ")");
    }
    catch (const std::exception&)
    {
        return refuse("not JSON");
    }
}

std::string JsonPreview(const nlohmann::json& value, std::size_t maxChars)
{
    try
    {
        std::string out;
        Preview(value, 0, maxChars, out);
        if (out.size() > maxChars)
        {
            CutOnCharacter(out, maxChars);
            // Added after the cut, so a limit of 80 can yield 83 bytes.
            out += "...";
        }
        return out;
    }
    catch (const std::exception&)
    {
        return "(a value that cannot be shown)";
    }
}

} // namespace eng
