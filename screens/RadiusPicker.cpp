/*
 * Finds the control of one canvas that a touch hits, allowing for enlarged rectangles.
 * RaycastManual is the centre of it: it rejects touches off the screen, measures what blocks the
 * canvas, lets Best choose a control and appends that as a hit. Best collects the controls that
 * Holds accepts and ranks them with Compare; Growth supplies the enlargement for both the test and
 * the debug outlines. Raycast and Pick are two ways into the same path. While enabled, the picker
 * also keeps an overlay pass and, if a set is active, an entry in that set.
 */
#include "screens/RadiusPicker.h"

#include "screens/RadiusPickerSet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScreen.h"

#include <algorithm>
#include <limits>

namespace game
{

eng::Canvas* RadiusPicker::pageCanvas() const
{
    // The reference is filled on a const call, hence mutable. When it is empty, because nothing
    // was found yet or the canvas is gone, the component is looked up again.
    if (eng::Canvas* c = m_canvas.Get())
        return c;
    eng::Canvas* c = GetComponent<eng::Canvas>();
    m_canvas = c;
    return c;
}

void RadiusPicker::OnEnable()
{
    BaseRaycaster::OnEnable();
    // The index guards against adding a second pass while one is held. The callback holds a
    // reference instead of a bare pointer, so it does nothing once the picker is gone, and it
    // reads the debug flag on each run, so the outlines can be switched while the picker is
    // enabled.
    if (m_overlayPass < 0)
        m_overlayPass = eng::Graphics::AddOverlayPass(
            [r = eng::Ref<RadiusPicker>(this)]
            {
                if (const RadiusPicker* p = r.Get(); p && p->m_debugDrawTouchRadius)
                    p->DrawTouchRadii();
            });
    if (RadiusPickerSet* set = RadiusPickerSet::Find())
        set->AddToList(this);
}

void RadiusPicker::OnDisable()
{
    BaseRaycaster::OnDisable();
    if (m_overlayPass >= 0)
        eng::Graphics::RemoveOverlayPass(m_overlayPass);
    // Back to -1, so the next OnEnable adds a fresh pass.
    m_overlayPass = -1;
    if (RadiusPickerSet* set = RadiusPickerSet::Find())
        set->RemoveFromList(this);
}

void RadiusPicker::Raycast(const eng::PointerEventData& e, std::vector<eng::RaycastResult>& out)
{
    if (RadiusPickerSet::Find())
        return;
    RaycastManual(e, out);
}

// Inner offsets and touch radius add up side by side. An inner left offset of 4 with an own left
// radius of 6 grows the left side by 10; if the control does not overload the global radius, the
// global 10 is used and the side grows by 14. A control that has a TouchRadius gets the global
// numbers even when m_globalRadiusOverload is off; that switch matters for controls without one.
bool RadiusPicker::Growth(const TouchRadius* radius, SideGrowth& grow) const
{
    grow = {};
    if (!radius && !m_globalRadiusOverload)
        return false;
    if (radius && radius->m_useInnerBorderOffset)
        grow = {radius->m_innerBorderOffsetLeft, radius->m_innerBorderOffsetTop, radius->m_innerBorderOffsetRight,
                radius->m_innerBorderOffsetBottom};
    if (radius && radius->m_overloadGlobalTouchRadius)
    {
        grow.left += radius->m_touchRadiusLeft;
        grow.top += radius->m_touchRadiusTop;
        grow.right += radius->m_touchRadiusRight;
        grow.bottom += radius->m_touchRadiusBottom;
    }
    else
    {
        grow.left += m_globalRadiusOverloadX;
        grow.right += m_globalRadiusOverloadX;
        grow.top += m_globalRadiusOverloadY;
        grow.bottom += m_globalRadiusOverloadY;
    }
    return true;
}

bool RadiusPicker::Holds(const eng::Graphic& g, const TouchRadius* radius, eng::Vector2 screen) const
{
    // A transform that cannot be inverted, such as one scaled to zero, has no area to touch.
    eng::Affine2 toLocal;
    if (!g.localToScreen().Invert(toLocal))
        return false;
    const eng::Vector2 local = toLocal.Apply(screen);
    const eng::Rect plain = g.rectTransform()->rect();
    SideGrowth grow;
    if (!Growth(radius, grow))
        return plain.Contains(local) && g.ContainsLocal(local);
    // With a rectangle from 0 to 100 across, grown by 10, a touch at 105 is accepted without the
    // shape test, while one at 50 must also pass ContainsLocal.
    if (!Grow(plain, grow).Contains(local))
        return false;
    // The control's own shape test (a picture's transparent parts, say) has its say inside the
    // picture; the enlargement around it counts as a whole.
    return !plain.Contains(local) || g.ContainsLocal(local);
}

int RadiusPicker::Compare(const Candidate& a, const Candidate& b) const
{
    if (a.graphic == b.graphic)
        return 0;
    const auto byDepth = [&] { return a.depth > b.depth ? -1 : a.depth < b.depth ? 1 : 0; };
    // Both sides can be measured alike here, so the rules run in order and the first difference
    // decides. Priorities are compared only if both have one; with the global radius on, a control
    // without a TouchRadius goes straight to the inside test.
    if ((a.radius && b.radius) || m_globalRadiusOverload)
    {
        if (a.radius && b.radius && a.radius->m_priority != b.radius->m_priority)
            return a.radius->m_priority > b.radius->m_priority ? -1 : 1;
        if (a.place.inside != b.place.inside)
            return a.place.inside ? -1 : 1;
        if (!a.place.inside && a.place.sqrDistance != b.place.sqrDistance)
            return a.place.sqrDistance < b.place.sqrDistance ? -1 : 1;
        return byDepth();
    }
    // Only one of the two has radii: its priority decides, and a Normal one holding the touch
    // inside itself is left to the depth rule.
    const bool aHas = a.radius != nullptr;
    const Candidate& with = aHas ? a : b;
    // The result as seen from a: if b is the one with radii and its priority is High, withFirst is
    // 1 and b is picked first.
    const int withFirst = aHas ? -1 : 1;
    if (a.radius || b.radius)
    {
        switch (with.radius->m_priority)
        {
        case TouchRadius::Priority::Low:
            return -withFirst;
        case TouchRadius::Priority::High:
            return withFirst;
        case TouchRadius::Priority::Normal:
            // A touch that only reaches the enlargement yields to the plain control, which must
            // hold the touch in its own rectangle to be a candidate at all.
            if (!with.place.inside)
                return -withFirst;
            break;
        }
    }
    return byDepth();
}

// The canvas must exist; RaycastManual checks that before it calls.
eng::Graphic* RadiusPicker::Best(eng::Vector2 screen)
{
    eng::Canvas* canvas = pageCanvas();
    m_candidates.clear();
    for (eng::Graphic* g : canvas->graphics())
    {
        if (g->depth() < 0 || !g->IsRaycastable())
            continue;
        // The clip rectangle is tested with the bare touch point, so an enlargement does not reach
        // out of a clipped area such as a scrolled list.
        if (g->isClipped() && !g->clipRect().Contains(screen))
            continue;
        TouchRadius* radius = g->GetComponent<TouchRadius>();
        if (!Holds(*g, radius, screen))
            continue;
        m_candidates.push_back({g, radius, PlaceOfTouch(*g, radius, screen), g->depth()});
    }
    // The best of them (a scan, so a comparison that is not a strict order cannot upset it).
    const Candidate* best = nullptr;
    // Only a strictly better candidate replaces the current one, so on a tie the one listed
    // earlier by the canvas stays.
    for (const Candidate& c : m_candidates)
        if (!best || Compare(c, *best) < 0)
            best = &c;
    eng::Graphic* g = best ? best->graphic : nullptr;
    // Empties the scratch list so no control pointers outlive the call; the vector keeps its
    // memory for the next touch.
    m_candidates.clear();
    return g;
}

void RadiusPicker::DrawTouchRadii() const
{
    const eng::Canvas* canvas = pageCanvas();
    eng::RenderDevice& dev = eng::RenderDevice::Get();
    if (!canvas || !dev.IsOpen())
        return;
    const float height = static_cast<float>(dev.height());
    // The screen box of a local rectangle, outlined two pixels wide.
    const auto outline = [&](const eng::Affine2& m, const eng::Rect& r, eng::Color c)
    {
        const eng::Vector2 corners[] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.y}),
                                        m.Apply({r.xMax(), r.yMax()})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const eng::Vector2& p : corners)
        {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Screen points count y from the bottom, FillRect from the top: on a screen 1000 high, a
        // box from y 200 to 260 starts at 740.
        const float top = height - y1, w = x1 - x0, h = y1 - y0;
        dev.FillRect({x0, top, w, 2}, c);
        dev.FillRect({x0, top + h - 2, w, 2}, c);
        dev.FillRect({x0, top, 2, h}, c);
        dev.FillRect({x1 - 2, top, 2, h}, c);
    };
    for (const eng::Graphic* g : canvas->graphics())
    {
        if (!g->IsRaycastable())
            continue;
        const TouchRadius* radius = g->GetComponent<TouchRadius>();
        const eng::Affine2 m = g->localToScreen();
        SideGrowth grow;
        if (Growth(radius, grow))
            outline(m, Grow(g->rectTransform()->rect(), grow), {0.2f, 1, 0.3f, 0.8f});
        outline(m, ProperRect(*g, radius), {0.2f, 0.5f, 1, 0.8f});
    }
}

// Goes through RaycastManual and not Raycast, so it answers even while a RadiusPickerSet is
// active.
eng::Graphic* RadiusPicker::Pick(eng::Vector2 screen)
{
    std::vector<eng::RaycastResult> out;
    eng::PointerEventData e;
    e.position = screen;
    RaycastManual(e, out);
    return out.empty() ? nullptr : out.front().object()->GetComponent<eng::Graphic>();
}

void RadiusPicker::RaycastManual(const eng::PointerEventData& e, std::vector<eng::RaycastResult>& out)
{
    eng::Canvas* canvas = pageCanvas();
    if (!canvas || !canvas->isActiveAndEnabled())
        return;
    const eng::Camera* camera = eventCamera();
    const bool overlay = canvas->rootCanvas()->renderMode() == eng::RenderMode::ScreenSpaceOverlay;

    // Touches off the screen hit nothing.
    eng::Vector2 viewport;
    if (camera)
    {
        const eng::Vector3 v = camera->ScreenToViewportPoint({e.position.x, e.position.y, 0});
        viewport = {v.x, v.y};
    }
    else
    {
        const eng::Vector2 size = eng::UiScreen::size();
        if (size.x <= 0 || size.y <= 0)
            return;
        // The position as a fraction of the screen: x 540 on a width of 1080 is 0.5. The edges 0
        // and 1 themselves still count as on the screen.
        viewport = {e.position.x / size.x, e.position.y / size.y};
    }
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
        return;

    // How far away the nearest world object that hides the canvas is. The world has no 3D
    // colliders, so only 2D ones block; the camera looks down +z at them.
    float blocking = std::numeric_limits<float>::max();
    const bool blockTwoD = blockingObjects == BlockingObjects::TwoD || blockingObjects == BlockingObjects::All;
    if (!overlay && camera && blockTwoD)
    {
        const eng::Vector3 world = camera->ScreenToWorldPoint({e.position.x, e.position.y, 0});
        if (const eng::Collider2D* hit = eng::Physics2D::OverlapPoint({world.x, world.y}, m_blockingMask))
        {
            // Depth in front of the camera. With the camera at z -10, a collider at -4 gives 6;
            // one behind the camera gives a negative value and blocks nothing.
            const float h = hit->transform()->position().z - camera->transform()->position().z;
            if (h >= 0 && h < blocking)
                blocking = h;
        }
    }

    eng::Graphic* g = Best(e.position);
    if (!g)
        return;
    if (ignoreReversedGraphics && IsReversed(*g))
        return;
    const float distance =
        camera && !overlay ? canvas->transform()->position().z - camera->transform()->position().z : 0.0f;
    // A blocker at 6 hides a canvas at distance 10, and one at exactly 10 hides it too. Without a
    // blocker the value is the largest float, so the hit goes through.
    if (blocking <= distance)
        return;
    eng::RaycastResult r;
    r.gameObject = g->gameObject();
    r.module = this;
    r.distance = distance;
    // Taken before the push, so it is the hit's own position in the shared list.
    r.index = static_cast<int>(out.size());
    r.depth = g->depth();
    r.sortingLayer = canvas->sortingLayerValue();
    r.sortingOrder = canvas->sortingOrder();
    r.screenPosition = e.position;
    out.push_back(r);
}

} // namespace game
