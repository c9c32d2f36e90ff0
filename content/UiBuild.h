// Small builders for the scenes' interface: canvases and texts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace eng
{
class Canvas;
class GameObject;
class Text;
class Transform;
} // namespace eng

namespace game
{

struct TextDesc
{
    const char* name = "Text";
    std::string text; // shown as it is: a number, a name
    std::string key;  // or a text by key, in the player's language (with its arguments)
    std::vector<std::string> args;
    float size = 64;
    eng::Color color = eng::Color::White();
    eng::Color outline = {0.35f, 0.16f, 0.1f, 0.85f};
    bool bold = true;
    eng::Vector2 anchor{0.5f, 0.5f}; // where on the parent it sits
    eng::Vector2 position;           // offset from the anchor, canvas units
    eng::Vector2 box{900, 200};
    bool active = true;
};

// A screen-space canvas on the 1080 x 1920 reference resolution.
eng::Canvas* MakeCanvas(const char* name, int sortingOrder);
eng::Text* MakeText(const TextDesc& desc, eng::Transform* parent);

} // namespace game
