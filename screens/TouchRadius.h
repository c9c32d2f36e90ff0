// Per-control touch radii: how far beyond each side of its rectangle a control still takes a
// touch, an optional growth of the control proper (the part where a touch counts as inside),
// and a priority against other controls whose enlarged areas overlap.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng
{
class Canvas;
class Graphic;
class Transform;
} // namespace eng

namespace game
{

class TouchRadius final : public eng::Component
{
  public:
    enum class Priority
    {
        Low = 0,
        Normal = 1,
        High = 2,
    };

    // Use the four radii below instead of the picker's global ones.
    bool m_overloadGlobalTouchRadius = true;
    float m_touchRadiusLeft = 35, m_touchRadiusTop = 35, m_touchRadiusRight = 35, m_touchRadiusBottom = 35;
    // The control proper is its rectangle grown by these offsets.
    bool m_useInnerBorderOffset = false;
    float m_innerBorderOffsetLeft = 0, m_innerBorderOffsetTop = 0, m_innerBorderOffsetRight = 0,
          m_innerBorderOffsetBottom = 0;
    Priority m_priority = Priority::Normal;
};

// A rectangle's growth on each side, in the control's local units.
struct SideGrowth
{
    float left = 0, top = 0, right = 0, bottom = 0;
};

// A rectangle grown on each side (negative growth shrinks it).
eng::Rect Grow(const eng::Rect& r, const SideGrowth& g);

// The control proper of a graphic: its rectangle grown by the inner offsets of its TouchRadius
// when it uses them, else its rectangle. Local units.
eng::Rect ProperRect(const eng::Graphic& g, const TouchRadius* radius);

// Where a touch stands against a control proper: inside or not, and the squared distance in
// screen pixels from the touch to the nearest point of it (0 inside).
struct TouchPlace
{
    bool inside = false;
    float sqrDistance = 0;
};
TouchPlace PlaceOfTouch(const eng::Graphic& g, const TouchRadius* radius, eng::Vector2 screen);

} // namespace game
