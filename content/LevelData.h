// Level data as the art pipeline writes it: a picture, its outline, its perfect-cut points and
// the motions it makes while the player aims.
#pragma once

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{

// One motion of a level object, as the data names it: "mov" (swing along dir), "sin" (a figure
// from two swings), "rot" (spin), "rotLimit" (rocking about angle.x by angle.y degrees) or
// "circle". Motions with the same group >= 0 are alternatives; one of them runs at a time.
struct LevelMotion
{
    enum class Type
    {
        Mov,
        Sin,
        Rot,
        RotLimit,
        Circle
    };
    Type type = Type::Mov;
    eng::Vector2 dir;    // mov, sin: amplitude in local units
    eng::Vector2 speeds; // sin: x and y speeds
    float speed = 0;     // mov, rotLimit: radians per second; rot, circle: turns per second
    eng::Vector2 angle;  // rotLimit: centre and amplitude in degrees
    float radius = 0;    // circle
    bool randomDir = false;
    int group = -1;
};

// Where a level's picture shows: a rectangle centred in its texture (pixels, origin bottom-left)
// and a convex outline, counter-clockwise, in pixels of that rectangle.
struct VisibleShape
{
    eng::Rect rect;
    std::vector<eng::Vector2> outline;
};

struct LevelData
{
    std::string name;
    std::string texture; // path under assets/
    float pixelsPerUnit = 128;
    std::vector<eng::Vector2> outline; // local units, counter-clockwise
    std::optional<std::pair<eng::Vector2, eng::Vector2>> perfect;
    eng::Color lineColor = eng::Color::Black();
    float difficulty = 0;
    std::vector<LevelMotion> motions; // none: the object holds still
    // Where the picture shows, worked out from the texture when the level is first built.
    // Nothing: the whole texture.
    std::optional<VisibleShape> visible;
};

// Parses one level data text; on failure returns nothing and says why in `error`.
std::optional<LevelData> ParseLevelData(const std::string& json, std::string& error);
// Reads assets/levels/objects/<name>.json.
std::optional<LevelData> LoadLevelData(const std::string& name, std::string& error);

} // namespace game
