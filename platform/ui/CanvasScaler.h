// Scales a screen-space canvas to the window: the layout is made for a reference resolution
// (1080 x 1920) and every screen of any aspect shows it at the factor chosen here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng
{

enum class UiScaleMode
{
    ConstantPixelSize,   // one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize, // fit the reference resolution to the screen
};

enum class ScreenMatchMode
{
    MatchWidthOrHeight, // blend (in log space) between fitting the width (0) and the height (1)
    Expand,             // the smaller factor: the whole reference area is always on screen
    Shrink,             // the larger factor: the screen is always filled by the reference area
};

struct CanvasScaleSettings
{
    UiScaleMode mode = UiScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode match = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1; // ConstantPixelSize
};

// Pixels per canvas unit for a screen of that size; never zero or negative.
float ComputeCanvasScale(const CanvasScaleSettings& settings, Vector2 screen);

class CanvasScaler final : public Component
{
  public:
    CanvasScaleSettings settings;

    float ScaleFor(Vector2 screen) const { return ComputeCanvasScale(settings, screen); }
};

} // namespace eng
