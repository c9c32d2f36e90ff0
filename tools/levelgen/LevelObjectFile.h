// One level object's data file (assets/levels/objects/<name>.json): texture, outline in the
// object's local units, the two perfect-cut points and the estimated difficulty. Reading checks
// every field and reports the first problem; writing keeps a fixed key order.
#pragma once

#include "platform/geometry/PolygonOps.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace levelgen
{

// Converts a level object between memory and JSON text; opening and saving files is left to the
// caller. WriteLevelObjectJson builds the text by hand through FormatPoint and FormatNumber, so
// line breaks and decimals are under its control. ReadLevelObjectJson parses the text, checks one
// key after another into a local object and hands that over at the end. Keys it does not know
// travel through `extra`, so a read followed by a write keeps them. IsPlainName is the naming rule
// the reader shares with ParseArtList.
struct LevelObjectFile
{
    std::string name;    // file stem, [a-z0-9_]
    std::string emoji;   // source picture
    std::string texture; // path below assets/
    // Scale between texture pixels and local units: with the defaults a texture is 512 / 128 = 4
    // units wide, so x on it runs from -2 to 2.
    int pixelsPerUnit = 128;
    int width = 512, height = 512;
    eng::PolygonD outline;                             // local units, origin at the texture centre, y up, CCW
    std::optional<std::array<eng::PointD, 2>> perfect; // found by the perfect-point step; null until then
    // r, g, b, a, each from 0 to 1; opaque black unless the file says otherwise.
    std::array<double, 4> lineColor{0, 0, 0, 1};
    double difficulty = 0;                                           // 0 easy .. 1 hard
    nlohmann::ordered_json extra = nlohmann::ordered_json::object(); // keys added by later steps, kept as they are
};

// Compares against fixed character ranges, so the locale has no say. An empty name fails;
// red_apple passes, red-apple does not.
inline bool IsPlainName(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Fixed decimals with trailing zeros dropped: 0.5000 -> "0.5", -0.0000 -> "0".
inline std::string FormatNumber(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Only a fraction may lose its zeros: with 0 decimals the text "100" has no point and must not
    // shrink to "1".
    if (s.find('.') != std::string::npos)
    {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

// Four decimals match the rounding in ToLocalUnits, so a traced outline loses nothing when
// written.
inline std::string FormatPoint(eng::PointD p) { return "[" + FormatNumber(p.x, 4) + "," + FormatNumber(p.y, 4) + "]"; }

inline std::string WriteLevelObjectJson(const LevelObjectFile& f)
{
    using nlohmann::json;
    std::string s = "{";
    // Strings go through the library's dump() so that quotes and backslashes in them come out
    // escaped.
    s += "\"name\":" + json(f.name).dump() + ",\"emoji\":" + json(f.emoji).dump() +
         ",\"texture\":" + json(f.texture).dump() + ",\n";
    s += " \"pixelsPerUnit\":" + std::to_string(f.pixelsPerUnit) + ",\"size\":[" + std::to_string(f.width) + "," +
         std::to_string(f.height) + "],\n";
    s += " \"outline\":[";
    for (size_t i = 0; i < f.outline.size(); ++i)
    {
        // Breaks the line before points 8, 16, 24 and so on, giving eight points a line.
        if (i > 0)
            s += (i % 8 == 0) ? ",\n   " : ",";
        s += FormatPoint(f.outline[i]);
    }
    s += "],\n";
    s += " \"perfect\":";
    // Missing points are written as null, not left out, because the reader rejects a file without
    // the key.
    s += f.perfect ? "[" + FormatPoint((*f.perfect)[0]) + "," + FormatPoint((*f.perfect)[1]) + "]" : "null";
    s += ",\n \"lineColor\":[";
    for (size_t i = 0; i < 4; ++i)
        s += (i ? "," : "") + FormatNumber(f.lineColor[i], 4);
    s += "],\n \"difficulty\":" + FormatNumber(f.difficulty, 3);
    for (const auto& [key, value] : f.extra.items())
        s += ",\n " + nlohmann::json(key).dump() + ":" + value.dump();
    s += "}\n";
    return s;
}

namespace detail
{

// The order of the tests matters: v[0] and v[1] may be touched only once v is known to be an array
// of two. `p` can already be overwritten when the result is false, so callers use it only on true.
inline bool ReadPoint(const nlohmann::ordered_json& v, eng::PointD& p)
{
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return false;
    p = {v[0].get<double>(), v[1].get<double>()};
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace detail

// Parses and checks a level object file. On failure returns false with a message in `error`.
inline bool ReadLevelObjectJson(const std::string& text, LevelObjectFile& out, std::string& error)
{
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value. The
    // ordered type keeps the file's key order, which `extra` inherits.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded())
    {
        error = "not valid JSON";
        return false;
    }
    if (!j.is_object())
    {
        error = "the file must hold one JSON object";
        return false;
    }
    // Returns a pointer into `j`, or null with `error` already set, so a caller only has to return
    // false.
    auto need = [&](const char* key) -> const nlohmann::ordered_json*
    {
        auto it = j.find(key);
        if (it == j.end())
        {
            error = std::string("missing key '") + key + "'";
            return nullptr;
        }
        return &*it;
    };
    auto fail = [&](const std::string& message)
    {
        error = message;
        return false;
    };
    LevelObjectFile f;
    for (auto [key, target] :
         {std::pair{"name", &f.name}, std::pair{"emoji", &f.emoji}, std::pair{"texture", &f.texture}})
    {
        const auto* v = need(key);
        if (!v)
            return false;
        if (!v->is_string())
            return fail(std::string("'") + key + "' must be a string");
        *target = v->get<std::string>();
    }
    if (!IsPlainName(f.name))
        return fail("'name' must be lower-case letters, digits and '_'");
    if (f.texture.empty())
        return fail("'texture' is empty");

    const auto* ppu = need("pixelsPerUnit");
    if (!ppu)
        return false;
    // The type test must come first, since get<int>() throws on a string. 128.0 is refused as
    // well: it parses as a floating-point number.
    if (!ppu->is_number_integer() || ppu->get<int>() <= 0)
        return fail("'pixelsPerUnit' must be a positive whole number");
    f.pixelsPerUnit = ppu->get<int>();

    const auto* size = need("size");
    if (!size)
        return false;
    if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() || !(*size)[1].is_number_integer() ||
        (*size)[0].get<int>() <= 0 || (*size)[1].get<int>() <= 0)
        return fail("'size' must be [width, height] in whole pixels");
    f.width = (*size)[0].get<int>();
    f.height = (*size)[1].get<int>();

    const auto* outline = need("outline");
    if (!outline)
        return false;
    // Only the count and the points themselves are checked here; winding, spacing and
    // self-crossing are the business of CheckOutline.
    if (!outline->is_array() || outline->size() < 3)
        return fail("'outline' must be a list of at least three [x, y] points");
    for (size_t i = 0; i < outline->size(); ++i)
    {
        eng::PointD p;
        if (!detail::ReadPoint((*outline)[i], p))
            return fail("outline point " + std::to_string(i) + " is not [x, y]");
        f.outline.push_back(p);
    }

    const auto* perfect = need("perfect");
    if (!perfect)
        return false;
    if (!perfect->is_null())
    {
        std::array<eng::PointD, 2> pp;
        if (!perfect->is_array() || perfect->size() != 2 || !detail::ReadPoint((*perfect)[0], pp[0]) ||
            !detail::ReadPoint((*perfect)[1], pp[1]))
            return fail("'perfect' must be null or two [x, y] points");
        f.perfect = pp;
    }

    const auto* color = need("lineColor");
    if (!color)
        return false;
    if (!color->is_array() || color->size() != 4)
        return fail("'lineColor' must be [r, g, b, a]");
    for (size_t i = 0; i < 4; ++i)
    {
        if (!(*color)[i].is_number() || (*color)[i].get<double>() < 0 || (*color)[i].get<double>() > 1)
            return fail("'lineColor' values must be numbers from 0 to 1");
        f.lineColor[i] = (*color)[i].get<double>();
    }

    const auto* diff = need("difficulty");
    if (!diff)
        return false;
    if (!diff->is_number() || diff->get<double>() < 0 || diff->get<double>() > 1)
        return fail("'difficulty' must be a number from 0 to 1");
    f.difficulty = diff->get<double>();

    // Must name every key that WriteLevelObjectJson writes itself. One left out here would land in
    // `extra` and be written twice on the next save.
    static const char* known[] = {"name",    "emoji",   "texture",   "pixelsPerUnit", "size",
                                  "outline", "perfect", "lineColor", "difficulty"};
    for (const auto& [key, value] : j.items())
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            f.extra[key] = value;
    // The only place `out` is assigned, so a failed read leaves the caller's object as it was.
    out = std::move(f);
    return true;
}

} // namespace levelgen
