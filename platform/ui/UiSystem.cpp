/*
 * Drives the UI once for input and once for drawing. Both steps first compare the screen size with
 * the last one seen, so that layout is invalidated before canvases are refreshed. Render then
 * walks the active canvases in drawing order, skips clipped graphics that lie outside their clip,
 * and draws the rest under alpha blending.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/GameObject.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiScreen.h"

#include <algorithm>

namespace eng
{

namespace
{
// Starts at a size no screen has, so the first check invalidates the layout.
Vector2 g_lastScreen{-1, -1};

void NoticeScreenSize()
{
    const Vector2 s = UiScreen::size();
    if (s != g_lastScreen)
    {
        g_lastScreen = s;
        RectTransform::InvalidateLayout();
    }
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to 10
// and 10 to 20 fail at 10 < 10.
bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The upright box around the graphic's transformed corners. A 100 x 100 square turned by 45
// degrees gives a box about 141 on each side, so the box can overlap a clip that the shape itself
// misses.
Rect ScreenBounds(const Graphic& g)
{
    auto c = g.rectTransform()->localCorners();
    const Affine2 m = g.localToScreen();
    for (Vector2& p : c)
        p = m.Apply(p);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

void UiSystem::Update()
{
    NoticeScreenSize();
    EventSystem* es = EventSystem::current();
    if (!es && Canvas::AnyEnabled())
    {
        // A scene with canvases but no event system of its own gets one that goes with it, so
        // the next scene's own event system is the only one.
        GameObject* go = GameObject::Create("EventSystem");
        es = go->AddComponent<EventSystem>();
    }
    if (es)
        es->Process();
    else
        Canvas::RefreshAll();
}

void UiSystem::Render()
{
    RenderDevice& dev = RenderDevice::Get();
    if (!dev.IsOpen())
        return;
    NoticeScreenSize();
    Canvas::RefreshAll();
    const BlendMode oldBlend = dev.blendMode();
    dev.SetBlendMode(BlendMode::Alpha);
    {
        // The context lives in its own block, so it is destroyed while alpha blending is still set
        // and before the old mode is restored.
        UiDrawContext ctx(dev);
        const Rect screen{0, 0, static_cast<float>(dev.width()), static_cast<float>(dev.height())};
        for (Canvas* canvas : Canvas::ActiveInDrawOrder())
            for (Graphic* g : canvas->graphics())
            {
                const Rect bounds = ScreenBounds(*g);
                const Rect& view = g->isClipped() ? g->clipRect() : screen;
                // Text may reach past its rectangle (overflow, effects): only cull by the clip.
                if (g->isClipped() && !Overlaps(bounds, view) && bounds.width > 0 && bounds.height > 0)
                    continue;
                ctx.SetClip(g->isClipped(), g->clipRect());
                g->Draw(ctx);
            }
    }
    dev.SetBlendMode(oldBlend);
}

void UiSystem::Install()
{
    Graphics::SetUiPass([] { UiSystem::Render(); });
}

} // namespace eng
