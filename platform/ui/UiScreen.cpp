/*
 * Answers how large the UI's screen is, from three sources in turn: the override, the open render
 * device, then the fallback size. Setting the override also invalidates the layout, since
 * rectangles worked out for the old size no longer hold.
 */
#include "platform/ui/UiScreen.h"

#include "platform/render/RenderDevice.h"
#include "platform/ui/RectTransform.h"

namespace eng
{

namespace
{
int g_overrideW = 0, g_overrideH = 0;
constexpr int kFallbackW = 540, kFallbackH = 960;
} // namespace

float UiScreen::width()
{
    if (g_overrideW > 0)
        return static_cast<float>(g_overrideW);
    const RenderDevice& dev = RenderDevice::Get();
    return static_cast<float>(dev.IsOpen() && dev.width() > 0 ? dev.width() : kFallbackW);
}

float UiScreen::height()
{
    if (g_overrideH > 0)
        return static_cast<float>(g_overrideH);
    const RenderDevice& dev = RenderDevice::Get();
    return static_cast<float>(dev.IsOpen() && dev.height() > 0 ? dev.height() : kFallbackH);
}

void UiScreen::SetSizeOverride(int w, int h)
{
    // One bad side clears both, so 800 x 0 drops the override altogether and width and height
    // never come from different sources.
    if (w <= 0 || h <= 0)
        w = h = 0;
    g_overrideW = w;
    g_overrideH = h;
    RectTransform::InvalidateLayout();
}

} // namespace eng
