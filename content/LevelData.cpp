/*
 * Turns a level's JSON text into a LevelData, or into nothing plus a message for whoever edits the
 * file. LoadLevelData reads the file and passes its text to ParseLevelData, which checks the
 * fields in turn and calls ReadMotion for each motion; the first error ends the parse. Each layer
 * puts its own context before the message, so it ends up naming the file, the motion's index and
 * the field. The error text is written only on failure, and the visible shape is left unset.
 */
#include "content/LevelData.h"

#include "platform/io/FileSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
// Accepts exactly two finite numbers. The output may already be overwritten when this returns
// false, for instance with an infinity, so callers must not use it after a failure.
bool ReadPoint(const nlohmann::json& j, eng::Vector2& out)
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// The object must be known to be one before this is called. A missing key, a non-number and a
// non-finite value all give the same false.
bool ReadNumber(const nlohmann::json& j, const char* key, float& out)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        return false;
    out = it->get<float>();
    return std::isfinite(out);
}

// Reads one motion; on failure says which field is wrong.
bool ReadMotion(const nlohmann::json& j, LevelMotion& m, std::string& error)
{
    using Type = LevelMotion::Type;
    // Names are matched exactly, case included: "rotLimit" is known, "rotlimit" is not.
    static const std::pair<const char*, Type> kTypes[] = {{"mov", Type::Mov},
                                                          {"sin", Type::Sin},
                                                          {"rot", Type::Rot},
                                                          {"rotLimit", Type::RotLimit},
                                                          {"circle", Type::Circle}};
    // Reading a missing key from a const JSON value is not allowed, so every [] lookup here comes
    // after a contains check.
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    {
        error = "needs a \"type\"";
        return false;
    }
    const std::string type = j["type"].get<std::string>();
    auto known = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& t) { return type == t.first; });
    if (known == std::end(kTypes))
    {
        error = "unknown type \"" + type + "\"";
        return false;
    }
    m.type = known->second;
    // Passes the result through and writes the message only when it is false. Chained with &&, the
    // first missing field stops the rest, so a "mov" lacking both fields complains about "dir"
    // alone.
    auto need = [&](bool ok, const char* what)
    {
        if (!ok)
            error = std::string("\"") + type + "\" needs " + what;
        return ok;
    };
    // Starts true, so a new Type without a case below would be accepted with none of its fields
    // read.
    bool ok = true;
    switch (m.type)
    {
    case Type::Mov:
        ok = need(j.contains("dir") && ReadPoint(j["dir"], m.dir), "\"dir\": [x, y]") &&
             need(ReadNumber(j, "speed", m.speed), "a \"speed\"");
        break;
    case Type::Sin:
        ok = need(j.contains("dir") && ReadPoint(j["dir"], m.dir), "\"dir\": [x, y]") &&
             need(j.contains("speed") && ReadPoint(j["speed"], m.speeds), "\"speed\": [x, y]");
        break;
    case Type::Rot:
        ok = need(ReadNumber(j, "speed", m.speed), "a \"speed\"");
        break;
    case Type::RotLimit:
        ok = need(j.contains("angle") && ReadPoint(j["angle"], m.angle), "\"angle\": [centre, amplitude]") &&
             need(ReadNumber(j, "speed", m.speed), "a \"speed\"");
        break;
    case Type::Circle:
        ok = need(ReadNumber(j, "speed", m.speed), "a \"speed\"") &&
             need(ReadNumber(j, "radius", m.radius), "a \"radius\"");
        break;
    }
    if (!ok)
        return false;
    if (j.contains("randomDir"))
    {
        if (!j["randomDir"].is_boolean())
        {
            error = "\"randomDir\" must be true or false";
            return false;
        }
        m.randomDir = j["randomDir"].get<bool>();
    }
    if (j.contains("group"))
    {
        // Compared as long long before narrowing to int: 4294967296 is refused here instead of
        // wrapping to 0. A value written as 2.0 is refused too, since JSON holds it as a float.
        if (!j["group"].is_number_integer() || j["group"].get<long long>() < -1 || j["group"].get<long long>() > 1000)
        {
            error = "\"group\" must be a whole number from -1 to 1000";
            return false;
        }
        m.group = j["group"].get<int>();
    }
    return true;
}
} // namespace

std::optional<LevelData> ParseLevelData(const std::string& text, std::string& error)
{
    // With exceptions switched off, a syntax error yields a discarded value. That is not an
    // object, so broken text and a top-level list get the same message.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object())
    {
        error = "not a JSON object";
        return std::nullopt;
    }
    LevelData d;
    if (!j.contains("name") || !j["name"].is_string() || !j.contains("texture") || !j["texture"].is_string())
    {
        error = "needs a \"name\" and a \"texture\"";
        return std::nullopt;
    }
    d.name = j["name"].get<std::string>();
    d.texture = j["texture"].get<std::string>();
    // An absent or non-numeric value silently keeps the default of 128; only a number that is
    // zero, negative or not finite is an error.
    if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number())
        d.pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    if (!(d.pixelsPerUnit > 0) || !std::isfinite(d.pixelsPerUnit))
    {
        error = "\"pixelsPerUnit\" must be a positive number";
        return std::nullopt;
    }
    if (!j.contains("outline") || !j["outline"].is_array() || j["outline"].size() < 3)
    {
        error = "\"outline\" needs at least three points";
        return std::nullopt;
    }
    // Points keep the file's order. Nothing here checks or changes the winding, so the file must
    // already list them counter-clockwise.
    for (const auto& p : j["outline"])
    {
        eng::Vector2 v;
        if (!ReadPoint(p, v))
        {
            error = "\"outline\" holds a point that is not [x, y]";
            return std::nullopt;
        }
        d.outline.push_back(v);
    }
    // Optional: unless both points read well, the field stays empty and the level still loads.
    if (j.contains("perfect") && j["perfect"].is_array() && j["perfect"].size() == 2)
    {
        eng::Vector2 a, b;
        if (ReadPoint(j["perfect"][0], a) && ReadPoint(j["perfect"][1], b))
            d.perfect = std::make_pair(a, b);
    }
    // Needs four numbers, or the colour stays black. Their range is not limited here beyond the
    // finite check further down.
    if (j.contains("lineColor") && j["lineColor"].is_array() && j["lineColor"].size() == 4)
    {
        const auto& c = j["lineColor"];
        if (c[0].is_number() && c[1].is_number() && c[2].is_number() && c[3].is_number())
            d.lineColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    }
    if (j.contains("difficulty") && j["difficulty"].is_number())
        d.difficulty = j["difficulty"].get<float>();
    // A number beyond a float's range reads as infinity.
    const eng::Color& c = d.lineColor;
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
    {
        error = "\"lineColor\" holds a number out of range";
        return std::nullopt;
    }
    if (!std::isfinite(d.difficulty))
    {
        error = "\"difficulty\" is out of range";
        return std::nullopt;
    }
    if (j.contains("motions"))
    {
        if (!j["motions"].is_array())
        {
            error = "\"motions\" must be a list";
            return std::nullopt;
        }
        for (size_t i = 0; i < j["motions"].size(); ++i)
        {
            // A fresh motion each time, so a field left out gets its default and not the previous
            // motion's value.
            LevelMotion m;
            if (!ReadMotion(j["motions"][i], m, error))
            {
                // One bad motion rejects the whole level. The second one lacking a type reads:
                // "motions"[1]: needs a "type".
                error = "\"motions\"[" + std::to_string(i) + "]: " + error;
                return std::nullopt;
            }
            d.motions.push_back(m);
        }
    }
    return d;
}

std::optional<LevelData> LoadLevelData(const std::string& name, std::string& error)
{
    std::string text;
    const std::string path = eng::AssetPath("levels/objects/" + name + ".json");
    if (!eng::ReadText(path, text).ok)
    {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto d = ParseLevelData(text, error);
    if (!d)
        error = path + ": " + error;
    return d;
}

} // namespace game
