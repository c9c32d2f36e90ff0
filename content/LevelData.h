// Level data as the art pipeline writes it: a picture, its outline and its perfect-cut points.
#pragma once

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{

struct LevelData
{
    std::string name;
    std::string texture; // path under assets/
    float pixelsPerUnit = 128;
    std::vector<eng::Vector2> outline; // local units, counter-clockwise
    std::optional<std::pair<eng::Vector2, eng::Vector2>> perfect;
    eng::Color lineColor = eng::Color::Black();
    float difficulty = 0;
};

// Parses one level data text; on failure returns nothing and says why in `error`.
std::optional<LevelData> ParseLevelData(const std::string& json, std::string& error);
// Reads assets/levels/objects/<name>.json.
std::optional<LevelData> LoadLevelData(const std::string& name, std::string& error);

} // namespace game
