/*
 * Keeps the shared list of enabled raycasters and turns a touch on a canvas into results. OnEnable
 * and OnDisable maintain the list, which all() hands out by reference. GraphicRaycaster gathers
 * the graphics that pass their own hit test, sorts them topmost first and appends one result for
 * each.
 */
#include "platform/ui/Raycaster.h"

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace eng
{

namespace
{
std::vector<BaseRaycaster*> g_raycasters;
} // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::all() { return g_raycasters; }

void BaseRaycaster::OnEnable()
{
    // A raycaster listed twice would report its hits twice.
    if (std::find(g_raycasters.begin(), g_raycasters.end(), this) == g_raycasters.end())
        g_raycasters.push_back(this);
}

void BaseRaycaster::OnDisable()
{
    g_raycasters.erase(std::remove(g_raycasters.begin(), g_raycasters.end(), this), g_raycasters.end());
}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

// Looks at the z part of the turned forward axis: 1 when unrotated, 0.5 at 60 degrees about x or
// y, and 0 at 90 degrees, where the graphic is edge-on and already counts as reversed.
bool GraphicRaycaster::IsReversed(const Graphic& g) { return g.transform()->TransformDirection({0, 0, 1}).z <= 0; }

void GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& out)
{
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled())
        return;
    std::vector<const Graphic*> hits;
    for (const Graphic* g : c->graphics())
    {
        if (!g->HitTest(e.position))
            continue;
        if (ignoreReversedGraphics && IsReversed(*g))
            continue;
        hits.push_back(g);
    }
    std::sort(hits.begin(), hits.end(), [](const Graphic* a, const Graphic* b) { return a->depth() > b->depth(); });
    for (const Graphic* g : hits)
    {
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        // The index counts on from results already in the list, so it stays distinct when several
        // raycasters fill the same one.
        r.index = static_cast<int>(out.size());
        r.depth = g->depth();
        r.sortingLayer = c->sortingLayerValue();
        r.sortingOrder = c->sortingOrder();
        r.screenPosition = e.position;
        out.push_back(r);
    }
}

Camera* GraphicRaycaster::eventCamera() const
{
    const Canvas* c = canvas();
    if (!c || c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return c->rootCanvas()->worldCamera();
}

int GraphicRaycaster::sortOrderPriority() const
{
    const Canvas* c = canvas();
    // Canvases that are not overlays get the lowest priority, so overlay canvases rank ahead of
    // them. A nested canvas goes by the render mode of its root.
    if (!c || c->rootCanvas()->renderMode() != RenderMode::ScreenSpaceOverlay)
        return INT_MIN;
    return c->renderOrder();
}

int GraphicRaycaster::renderOrderPriority() const
{
    const Canvas* c = canvas();
    if (!c || c->rootCanvas()->renderMode() != RenderMode::ScreenSpaceOverlay)
        return INT_MIN;
    return c->renderOrder();
}

} // namespace eng
