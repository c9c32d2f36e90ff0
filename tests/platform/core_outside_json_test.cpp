// Reading JSON that came from outside: deep nesting refused before anything is built, broken
// text refused with a reason that does not quote it, and log previews short whatever they show.
#include "platform/core/OutsideJson.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks the parser's depth limit and failure reasons, then the shortened text made for logs.
// Nested wraps a core value in a chosen number of arrays, which puts inputs exactly on either side
// of the limit. The cases go through ParseOutsideJson, where failure shows as a discarded document
// plus a reason, and through JsonPreview, which takes values already built.
std::string Nested(int depth, const std::string& core = "1")
{
    return std::string(static_cast<std::size_t>(depth), '[') + core + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(OutsideJson, ReadsSoundTextAndRefusesDeepOrBrokenText)
{
    // Brackets inside strings do not count as nesting, even after an escaped quote, so the first
    // text is read. Error positions count from 1: in {"a":1,} the closing brace after the comma is
    // byte 8.
    struct
    {
        std::string text;
        const char* why; // null: read
    } cases[] = {
        {R"({"a":[1,{"b":"[[[[[[["}],"c":"\"{{{{"})", nullptr},
        {Nested(64), nullptr},
        {Nested(65), "nested deeper than 64 levels"},
        {Nested(60000), "nested deeper than 64 levels"},
        {R"({"k":)" + std::string(60000, '{'), "nested deeper than 64 levels"},
        {std::string(200000, '['), "nested deeper than 64 levels"},
        {"", "not JSON"},
        {"{\"a\":1,}", "not JSON (error at byte 8)"},
        {"\"\xff\xfe\"", "not JSON"},
        {"<html>", "not JSON"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Filled beforehand to show that a successful read clears the reason.
        std::string why = "stale";
        const nlohmann::json doc = eng::ParseOutsideJson(c.text, &why);
        if (!c.why)
        {
            EXPECT_FALSE(doc.is_discarded());
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_TRUE(doc.is_discarded());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_LT(why.size(), 60u) << "the reason does not quote the text";
    }
    EXPECT_FALSE(eng::ParseOutsideJson(Nested(10), nullptr, 9).is_object());
    // The limit is inclusive: nine levels pass a limit of nine. The reason pointer may be null.
    EXPECT_EQ(eng::ParseOutsideJson(Nested(9), nullptr, 9).is_array(), true);
}

TEST(OutsideJson, PreviewsAreOneShortLine)
{
    nlohmann::json deep = 1;
    for (int i = 0; i < 60; ++i)
        deep = nlohmann::json::array({deep});
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 10000; ++i)
        wide.push_back(i);
    // The 60-level array keeps four brackets a side around the dots. In the last value the valid
    // two-byte letter stays and the stray byte becomes the three-byte replacement character.
    struct
    {
        nlohmann::json value;
        std::string preview;
    } cases[] = {
        {7, "7"},
        {"seven", "\"seven\""},
        {nlohmann::json::parse(R"({"a":[1,2],"b":null})"), R"({"a":[1,2],"b":null})"},
        {deep, "[[[[...]]]]"},
        {nlohmann::json(std::string("caf\xc3\xa9 \xff")), "\"caf\xc3\xa9 \xef\xbf\xbd\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::JsonPreview(c.value), c.preview);
    for (const nlohmann::json& big :
         {wide, nlohmann::json(std::string(100000, 'x')), nlohmann::json(std::string(30000, '\xe2') + "\x82\xac")})
    {
        const std::string p = eng::JsonPreview(big, 80);
        // Up to ten bytes beyond the requested 80 are accepted, the closing dots included.
        EXPECT_LE(p.size(), 90u);
        EXPECT_TRUE(p.ends_with("...")) << p;
    }
}

} // namespace
