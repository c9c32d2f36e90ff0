/*
 * Orders two points by their angle around an origin, then by squared distance when the angles tie;
 * equal points give 0.
 */
#include "gameplay/ClockwiseComparer.h"

namespace game
{

int ClockwiseComparer::IsClockwise(eng::Vector2 first, eng::Vector2 second, eng::Vector2 origin)
{
    if (first == second)
        return 0;
    const eng::Vector2 a = first - origin, b = second - origin;
    // With x passed first, straight up is angle 0: (1, 0) gives pi/2 and (-1, 0) gives -pi/2.
    const float angleA = std::atan2(a.x, a.y), angleB = std::atan2(b.x, b.y);
    if (angleA < angleB)
        return -1;
    if (angleA > angleB)
        return 1;
    return a.SqrMagnitude() < b.SqrMagnitude() ? -1 : 1;
}

} // namespace game
