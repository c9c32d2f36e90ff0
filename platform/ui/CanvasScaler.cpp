/*
 * Turns scale settings and a screen size into pixels per canvas unit.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng
{

float ComputeCanvasScale(const CanvasScaleSettings& s, Vector2 screen)
{
    constexpr float kMin = 1e-4f;
    if (s.mode == UiScaleMode::ConstantPixelSize)
        return std::max(kMin, s.scaleFactor);
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || s.referenceResolution.x <= 0 || s.referenceResolution.y <= 0)
        return 1;
    const float fx = screen.x / s.referenceResolution.x;
    const float fy = screen.y / s.referenceResolution.y;
    float f = 1;
    switch (s.match)
    {
    case ScreenMatchMode::MatchWidthOrHeight:
    {
        const float t = std::clamp(s.matchWidthOrHeight, 0.0f, 1.0f);
        // Halfway between factors 1 and 4 the logarithms 0 and 2 blend to 1, giving 2 where a
        // plain average gives 2.5.
        f = std::pow(2.0f, std::log2(fx) + (std::log2(fy) - std::log2(fx)) * t);
        break;
    }
    case ScreenMatchMode::Expand:
        f = std::min(fx, fy);
        break;
    case ScreenMatchMode::Shrink:
        f = std::max(fx, fy);
        break;
    }
    return std::max(kMin, f);
}

} // namespace eng
