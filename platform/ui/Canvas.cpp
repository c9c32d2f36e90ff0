/*
 * Collects the graphics under each enabled canvas and works out where, in what order and under
 * which clip and group effects they appear. RefreshAll sorts the enabled canvases, numbers them
 * and has each rebuild its list by walking its object tree. The walk writes the canvas, depth,
 * alpha and clip straight into each graphic, so those values hold only until the next refresh or
 * until the canvas is disabled. Scale and screen mapping come from the outermost canvas, to which
 * nested ones defer.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKind.h"
#include "platform/ui/UiScreen.h"

#include <algorithm>

namespace eng
{

namespace
{
// Kept in the order of enabling, which is not the draw order; ActiveInDrawOrder sorts a copy.
std::vector<Canvas*> g_canvases; // enabled canvases

// Handed down the walk by value, so what one child adds never reaches its siblings.
struct WalkState
{
    CanvasGroup::Effect group;
    bool clipped = false;
    Rect clip;
};

// Rectangles that don't meet give a zero size rather than a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ApplyMask(const GameObject& go, WalkState& st)
{
    const auto* mask = FindUi<RectMask2D>(go, kUiRectMask);
    const auto* rt = FindUi<RectTransform>(go, kUiRectTransform);
    if (!mask || !mask->enabled() || !rt)
        return;
    // The clip is the upright box around the four corners, so a rotated mask clips to a larger
    // area than its own shape.
    const auto c = rt->screenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const Rect r{x0, y0, x1 - x0, y1 - y0};
    st.clip = st.clipped ? Intersect(st.clip, r) : r;
    st.clipped = true;
}

// The hierarchy position of an object: scene, then sibling indices from its root down.
std::vector<int> HierarchyPath(const GameObject& go)
{
    std::vector<int> path;
    for (const Transform* t = go.transform(); t; t = t->parent())
        path.push_back(t->GetSiblingIndex());
    int sceneIndex = 0;
    const auto scenes = SceneManager::Get().loadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == go.scene())
            sceneIndex = static_cast<int>(i);
    // The path was gathered from the object up, so the scene goes in last and the reversal puts it
    // first. The third child of the first root in the second scene gives {1, 0, 2}.
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

void Canvas::SetRenderMode(RenderMode m)
{
    if (m == m_mode)
        return;
    m_mode = m;
    RectTransform::InvalidateLayout();
}

Camera* Canvas::worldCamera() const
{
    if (Camera* c = m_camera.Get())
        return c;
    return Camera::main();
}

void Canvas::SetWorldCamera(Camera* cam) { m_camera = cam; }

void Canvas::SetSortingLayerName(const std::string& name)
{
    if (SortingLayers::IdOf(name) < 0)
    {
        Log("ui: unknown sorting layer '" + name + "' on canvas '" + gameObject()->name() + "', using Default");
        m_layerName = "Default";
        return;
    }
    m_layerName = name;
}

// An unknown layer has a negative id, which is raised to 0 here.
int Canvas::sortingLayerValue() const { return std::max(0, SortingLayers::IdOf(m_layerName)); }

bool Canvas::isRootCanvas() const
{
    for (const GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (FindUi<Canvas>(*g, kUiCanvas))
            return false;
    return true;
}

Canvas* Canvas::rootCanvas() const
{
    const Canvas* root = this;
    // The loop goes on past the first canvas found, so the outermost one wins. Whether a canvas is
    // enabled is not checked, here or in isRootCanvas, unlike in the walk of RefreshGraphics.
    for (const GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (const Canvas* c = FindUi<Canvas>(*g, kUiCanvas))
            root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::drivesSize() const { return m_mode == RenderMode::ScreenSpaceOverlay && isRootCanvas(); }

float Canvas::scaleFactor() const
{
    const Canvas* root = rootCanvas();
    if (root != this)
        return root->scaleFactor();
    // This relies on canvasToScreen returning from its world-space branch before it asks for
    // scaleFactor; otherwise the two would call each other without end.
    if (m_mode == RenderMode::WorldSpace)
        return canvasToScreen().Scale();
    const auto* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFor(UiScreen::size()) : 1.0f;
}

Vector2 Canvas::drivenSize() const
{
    // Screen pixels become canvas units: a screen 1920 wide at scale 2 gives a width of 960.
    const float s = scaleFactor();
    return UiScreen::size() / s;
}

Affine2 Canvas::canvasToScreen() const
{
    const Canvas* root = rootCanvas();
    if (root != this)
        return root->canvasToScreen();
    if (m_mode == RenderMode::WorldSpace)
    {
        const Camera* cam = worldCamera();
        const Affine2 world = Affine2::FromMatrix(transform()->localToWorldMatrix());
        if (!cam)
            return world;
        // The camera's mapping is sampled at the canvas's depth: the origin gives the offset, and
        // the steps to one unit along x and y give the two axes. The world matrix is applied
        // first, then this view.
        const float z = transform()->position().z;
        const Vector3 o = cam->WorldToScreenPoint({0, 0, z});
        const Vector3 ex = cam->WorldToScreenPoint({1, 0, z});
        const Vector3 ey = cam->WorldToScreenPoint({0, 1, z});
        const Affine2 view{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
        return view * world;
    }
    const float s = scaleFactor();
    const auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
    const Vector2 screen = UiScreen::size();
    // The canvas's origin is its pivot, so it lands at that fraction of the screen: 0.5 on a width
    // of 1920 gives 960.
    return {s, 0, 0, s, pivot.x * screen.x, pivot.y * screen.y};
}

void Canvas::ClearGraphics()
{
    for (Graphic* g : m_graphics)
    {
        g->m_canvas = nullptr;
        g->m_depth = -1;
    }
    m_graphics.clear();
}

// Removes one graphic without renumbering the others, so their depths may have a gap until the
// next refresh.
void Canvas::Forget(Graphic* g)
{
    auto it = std::find(m_graphics.begin(), m_graphics.end(), g);
    if (it != m_graphics.end())
        m_graphics.erase(it);
    g->m_canvas = nullptr;
    g->m_depth = -1;
}

void Canvas::RefreshGraphics()
{
    ClearGraphics();
    if (!isActiveAndEnabled())
        return;
    if (!GetComponent<RectTransform>())
        gameObject()->AddComponent<RectTransform>();

    // Compared with the last size so that the layout is invalidated only when the screen or scale
    // has changed, not on every refresh.
    if (drivesSize())
    {
        const Vector2 s = drivenSize();
        if (s != m_lastSize)
        {
            m_lastSize = s;
            RectTransform::InvalidateLayout();
        }
    }

    m_screenMatrix = canvasToScreen();

    // What the groups and masks above this canvas pass down.
    WalkState start;
    {
        std::vector<const GameObject*> chain;
        for (const GameObject* g = gameObject()->Parent(); g; g = g->Parent())
            chain.push_back(g);
        // Applied from the outermost ancestor inwards, the order in which the walk below carries
        // on.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        {
            CanvasGroup::Apply(**it, start.group);
            ApplyMask(**it, start);
        }
    }

    // Depth is the graphic's index in the list: an object's own graphics come first, then each
    // child's subtree in order. An inactive object drops its whole subtree. The top object is
    // exempt from the nested test because it carries this very canvas; a disabled nested canvas
    // doesn't stop the walk, so its graphics join this one.
    auto walk = [this](auto& self, const GameObject& go, WalkState st, bool top) -> void
    {
        if (!go.activeSelf())
            return;
        if (!top)
            if (const auto* nested = FindUi<Canvas>(go, kUiCanvas); nested && nested->enabled())
                return; // draws itself
        CanvasGroup::Apply(go, st.group);
        ApplyMask(go, st);
        for (const auto& c : go.components())
        {
            // The kind bit is what makes the static_cast below valid, so it must be tested first.
            if (!(UiKindOf(*c) & kUiGraphic))
                continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->enabled())
                continue;
            g->m_canvas = this;
            g->m_depth = static_cast<int>(m_graphics.size());
            g->m_groupAlpha = st.group.alpha;
            g->m_groupBlocks = st.group.blocksRaycasts;
            g->m_clipped = st.clipped;
            g->m_clip = st.clip;
            m_graphics.push_back(g);
        }
        for (size_t i = 0, n = go.ChildCount(); i < n; ++i)
            self(self, *go.ChildObject(i), st, false);
    };
    walk(walk, *gameObject(), start, true);
}

void Canvas::Awake()
{
    if (!FindUi<RectTransform>(*gameObject(), kUiRectTransform))
        gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    if (std::find(g_canvases.begin(), g_canvases.end(), this) == g_canvases.end())
        g_canvases.push_back(this);
    RectTransform::InvalidateLayout();
}

void Canvas::OnDisable()
{
    // Lets the graphics go first, so none keeps pointing at a canvas that is no longer refreshed.
    ClearGraphics();
    g_canvases.erase(std::remove(g_canvases.begin(), g_canvases.end(), this), g_canvases.end());
    RectTransform::InvalidateLayout();
}

std::vector<Canvas*> Canvas::ActiveInDrawOrder()
{
    struct Entry
    {
        Canvas* canvas;
        int layer;
        std::vector<int> path;
    };
    std::vector<Entry> list;
    for (Canvas* c : g_canvases)
        if (c->isActiveAndEnabled() && !c->gameObject()->IsBeingDestroyed())
            list.push_back({c, c->sortingLayerValue(), HierarchyPath(*c->gameObject())});
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b)
                     {
                         if (a.layer != b.layer)
                             return a.layer < b.layer;
                         if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
                             return a.canvas->sortingOrder() < b.canvas->sortingOrder();
                         // Paths compare element by element and a prefix sorts first, so a parent
                         // canvas {0, 1} comes before its child {0, 1, 0}, and that before {0, 2}.
                         return a.path < b.path;
                     });
    std::vector<Canvas*> out;
    out.reserve(list.size());
    for (auto& e : list)
        out.push_back(e.canvas);
    return out;
}

bool Canvas::AnyEnabled() { return !g_canvases.empty(); }

void Canvas::RefreshAll()
{
    int order = 0;
    // Loops over a separate sorted list, so a change to g_canvases during a refresh doesn't upset
    // the iteration.
    for (Canvas* c : ActiveInDrawOrder())
    {
        c->m_renderOrder = order++;
        c->RefreshGraphics();
    }
}

} // namespace eng
