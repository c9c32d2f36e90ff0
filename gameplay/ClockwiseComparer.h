// Orders points clockwise around a centre.
#pragma once

#include "platform/core/Math.h"

namespace game
{

// Orders points clockwise around an origin, starting from straight up, nearer first on a ray.
class ClockwiseComparer
{
  public:
    explicit ClockwiseComparer(eng::Vector2 origin) : m_origin(origin) {}
    eng::Vector2 origin() const { return m_origin; }

    int Compare(eng::Vector2 first, eng::Vector2 second) const { return IsClockwise(first, second, m_origin); }
    static int IsClockwise(eng::Vector2 first, eng::Vector2 second, eng::Vector2 origin);

  private:
    eng::Vector2 m_origin;
};

} // namespace game
