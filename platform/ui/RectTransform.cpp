/*
 * Derives the size and place of UI elements from anchors, pivot and size delta, and mirrors the
 * place into the plain Transform. Sizes and matrices are computed on demand and cached against a
 * shared generation number that layout changes raise. Sync reconciles the anchored position with
 * the Transform's local position; the setters for position, anchors, pivot and size call it before
 * changing anything. localToCanvas chains the parents' matrices up to the root canvas, and
 * localToScreen adds the canvas's own matrix.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiKind.h"

namespace eng
{

namespace
{
// One counter serves all elements: a change anywhere makes each cached size and matrix stale, so
// nothing has to walk the tree to notify children.
uint64_t g_layoutGen = 1;

// A plain Transform's placement in its parent, seen on the xy plane.
Affine2 LocalAffine(const Transform& t)
{
    return Affine2::FromMatrix(Matrix4x4::TRS(t.localPosition(), t.localEulerAngles(), t.localScale()));
}

// Whether t's object carries the root canvas of its tree.
bool IsRootCanvasObject(const Transform& t)
{
    const Canvas* c = FindUi<Canvas>(*t.gameObject(), kUiCanvas);
    return c && c->isRootCanvas();
}

// Canvas units of the root canvas above t, for a Transform that is not a RectTransform.
Affine2 PlainToCanvas(const Transform& t)
{
    // The root canvas's object defines canvas space, so its own placement is left out and the walk
    // up ends here.
    if (IsRootCanvasObject(t))
        return {};
    Affine2 local = LocalAffine(t);
    const Transform* p = t.parent();
    if (!p)
        return local;
    if (const auto* prt = FindUi<RectTransform>(*p->gameObject(), kUiRectTransform))
        return prt->localToCanvas() * local;
    return PlainToCanvas(*p) * local;
}
} // namespace

void RectTransform::InvalidateLayout() { ++g_layoutGen; }
uint64_t RectTransform::layoutGeneration() { return g_layoutGen; }

RectTransform* RectTransform::parentRect() const
{
    const Transform* p = transform()->parent();
    return p ? FindUi<RectTransform>(*p->gameObject(), kUiRectTransform) : nullptr;
}

Canvas* RectTransform::canvas() const
{
    // The search starts at the element's own object, so an element carrying a canvas gets that
    // one.
    for (const GameObject* g = gameObject(); g; g = g->Parent())
        if (Canvas* c = FindUi<Canvas>(*g, kUiCanvas))
            return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const
{
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

Vector2 RectTransform::size() const
{
    if (m_sizeGen == g_layoutGen)
        return m_size;
    Vector2 s;
    const Canvas* c = FindUi<Canvas>(*gameObject(), kUiCanvas);
    // A canvas that drives its size overrides the anchors and the size delta.
    if (c && c->drivesSize())
        s = c->drivenSize();
    else
    {
        const Vector2 ps = ParentSize();
        // With a parent 400 wide, anchors 0.25 and 0.75 and a size delta of -20, the width is 400
        // * 0.5 - 20 = 180. Without a parent RectTransform the parent size is zero and the size
        // delta alone counts.
        s = {ps.x * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
             ps.y * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    }
    m_size = s;
    m_sizeGen = g_layoutGen;
    return s;
}

Rect RectTransform::rect() const
{
    const Vector2 s = size();
    // The pivot is the local origin: a 100 x 50 element with pivot (0.5, 0) spans x -50..50 and y
    // 0..50.
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::ParentSize() const
{
    const RectTransform* p = parentRect();
    return p ? p->size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const
{
    const RectTransform* p = parentRect();
    if (!p)
        return {};
    const Vector2 ps = p->size();
    const Vector2 pp = p->pivot();
    // The point between the anchors chosen by this element's pivot, measured from the parent's
    // pivot, where local positions start. With a parent 400 wide, parent pivot 0.5 and both
    // anchors at 1, x is 400 * (1 - 0.5) = 200.
    return {ps.x * (m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x - pp.x),
            ps.y * (m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y - pp.y)};
}

void RectTransform::Sync() const
{
    const Vector2 ref = AnchorReference();
    const Vector3 lp = transform()->localPosition();
    if (!m_synced)
    {
        // A new element keeps where its Transform already is.
        m_anchored = {lp.x - ref.x, lp.y - ref.y};
        m_lastRef = ref;
        m_written = {lp.x, lp.y};
        m_synced = true;
        return;
    }
    // This test must come before the reference test, or an outside move would be overwritten. With
    // the reference at 200, a Transform moved to x = 100 gets the anchored position -100.
    if (lp.x != m_written.x || lp.y != m_written.y)
    {
        // Someone moved the Transform (or a new parent kept its world place): that is a new
        // anchored position in the parent as it is now.
        m_anchored = Vector2{lp.x, lp.y} - ref;
        m_written = {lp.x, lp.y};
        m_lastRef = ref;
        return;
    }
    if (ref != m_lastRef)
    {
        // Here the layout moved, not the element: anchored -30 on a reference that went from 200
        // to 150 takes the Transform from 170 to 120.
        m_lastRef = ref;
        WriteLocalPosition();
    }
}

void RectTransform::WriteLocalPosition() const
{
    const Vector2 p = m_lastRef + m_anchored;
    const Vector3 lp = transform()->localPosition();
    // Writes just on a difference, to leave an unmoved Transform alone, and keeps its z.
    if (lp.x != p.x || lp.y != p.y)
        transform()->SetLocalPosition({p.x, p.y, lp.z});
    m_written = p;
}

Vector2 RectTransform::anchoredPosition() const
{
    Sync();
    return m_anchored;
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    Sync();
    m_anchored = v;
    WriteLocalPosition();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(m_anchorMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    // The first Sync takes in any outside move under the old anchors. The second keeps the
    // anchored position and moves the Transform to the new reference point.
    Sync();
    m_anchorMin = min;
    m_anchorMax = max;
    InvalidateLayout();
    Sync();
}

void RectTransform::SetPivot(Vector2 v)
{
    Sync();
    m_pivot = v;
    InvalidateLayout();
    Sync();
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    if (v == m_sizeDelta)
        return;
    // No second Sync is needed, since this element's reference point does not depend on its own
    // size delta.
    Sync();
    m_sizeDelta = v;
    InvalidateLayout();
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta)
{
    Sync();
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_pivot = pivot;
    m_sizeDelta = sizeDelta;
    InvalidateLayout();
    // The reference is taken directly because the anchored position is replaced as well, so one
    // write places the element.
    m_lastRef = AnchorReference();
    m_anchored = anchoredPosition;
    WriteLocalPosition();
}

void RectTransform::Stretch() { Set({0, 0}, {1, 1}, m_pivot, {}, {}); }

Vector2 RectTransform::offsetMin() const
{
    const Vector2 a = anchoredPosition();
    // The offset of the lower-left corner from the lower-left anchor. The parent's size cancels
    // out, leaving the size delta's share below the pivot.
    return {a.x - m_sizeDelta.x * m_pivot.x, a.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::offsetMax() const
{
    const Vector2 a = anchoredPosition();
    return {a.x + m_sizeDelta.x * (1 - m_pivot.x), a.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v)
{
    const Vector2 d = v - offsetMin();
    const Vector2 a = anchoredPosition();
    // Moves the lower-left corner and holds the upper-right one still. With pivot 0.5 and d = 10,
    // the size shrinks by 10 and the pivot moves by 5, so the far edge stays put.
    SetSizeDelta(m_sizeDelta - d);
    SetAnchoredPosition({a.x + d.x * (1 - m_pivot.x), a.y + d.y * (1 - m_pivot.y)});
}

void RectTransform::SetOffsetMax(Vector2 v)
{
    const Vector2 d = v - offsetMax();
    const Vector2 a = anchoredPosition();
    SetSizeDelta(m_sizeDelta + d);
    SetAnchoredPosition({a.x + d.x * m_pivot.x, a.y + d.y * m_pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s)
{
    const Vector2 ps = ParentSize();
    Vector2 sd = m_sizeDelta;
    // Solves the formula in size() for the size delta: a width of 300 in a parent 400 wide with
    // anchors 0 and 1 needs -100.
    if (axis == Axis::Horizontal)
        sd.x = s - ps.x * (m_anchorMax.x - m_anchorMin.x);
    else
        sd.y = s - ps.y * (m_anchorMax.y - m_anchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::SetDisplayScale(float s)
{
    if (s == m_displayScale)
        return;
    // The scale enters the matrix in localToCanvas but not size() or rect(), so layout ignores it.
    m_displayScale = s;
    InvalidateLayout();
}

void RectTransform::OnTransformParentChanged()
{
    // A Transform moved by the change keeps its world place; an unmoved one keeps its anchored
    // position in the new parent (see Sync).
    InvalidateLayout();
}

const Affine2& RectTransform::localToCanvas() const
{
    const uint64_t gen = g_layoutGen;
    // A position written straight to the Transform does not raise the counter here, so its version
    // is compared too.
    if (m_matGen == gen && m_matVersion == transform()->version())
        return m_toCanvas;
    Affine2 m;
    const Transform& t = *transform();
    if (!IsRootCanvasObject(t))
    {
        Affine2 parentM;
        if (const Transform* p = t.parent())
        {
            if (const auto* prt = FindUi<RectTransform>(*p->gameObject(), kUiRectTransform))
                parentM = prt->localToCanvas();
            else
                parentM = PlainToCanvas(*p);
        }
        // Sync may move the Transform, so it has to run before the local matrix is read.
        Sync();
        // The display scale is applied first, so the element grows around its pivot, and children
        // inherit it through this matrix.
        m = parentM * LocalAffine(t) * Affine2::Scaling(m_displayScale, m_displayScale);
    }
    m_toCanvas = m;
    m_matGen = gen;
    // Read again after Sync, whose own write would otherwise make the fresh matrix look stale.
    m_matVersion = transform()->version();
    return m_toCanvas;
}

Affine2 RectTransform::localToScreen() const
{
    const Canvas* root = rootCanvas();
    // Without a canvas, canvas units are taken as screen pixels.
    if (!root)
        return localToCanvas();
    return root->canvasToScreen() * localToCanvas();
}

std::array<Vector2, 4> RectTransform::localCorners() const
{
    const Rect r = rect();
    // The order is bottom-left, top-left, top-right, bottom-right; the canvas and screen corners
    // keep it.
    return {Vector2{r.x, r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.y}};
}

std::array<Vector2, 4> RectTransform::canvasCorners() const
{
    auto c = localCorners();
    const Affine2& m = localToCanvas();
    for (auto& p : c)
        p = m.Apply(p);
    return c;
}

std::array<Vector2, 4> RectTransform::screenCorners() const
{
    auto c = localCorners();
    const Affine2 m = localToScreen();
    for (auto& p : c)
        p = m.Apply(p);
    return c;
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const
{
    if (!rootCanvas())
        return false;
    Affine2 inv;
    // On failure the caller's local point is left unchanged.
    if (!localToScreen().Invert(inv))
        return false;
    local = inv.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const
{
    Vector2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

bool RectTransform::PlaceAtScreenPoint(Vector2 screen)
{
    const Canvas* root = rootCanvas();
    if (!root)
        return false;
    // A local position is measured in the parent's space, so the screen point is taken back
    // through the parent's matrix, not this element's. The pivot ends up on the point.
    Affine2 parentToScreen = root->canvasToScreen();
    if (const Transform* p = transform()->parent())
    {
        if (const auto* prt = p->gameObject()->GetComponent<RectTransform>())
            parentToScreen = parentToScreen * prt->localToCanvas();
        else
            parentToScreen = parentToScreen * PlainToCanvas(*p);
    }
    Affine2 inv;
    if (!parentToScreen.Invert(inv))
        return false;
    const Vector2 lp = inv.Apply(screen);
    // Brings m_lastRef up to date before it is subtracted; an old reference would put the element
    // off by the difference.
    Sync();
    m_anchored = lp - m_lastRef;
    WriteLocalPosition();
    return true;
}

bool RectTransform::PlaceAtWorldPoint(Vector3 world, const Camera* camera)
{
    if (!camera)
        camera = Camera::main();
    if (!camera)
        return false;
    // Depth is dropped, so the element lands on the projected x and y however far away the point
    // is.
    const Vector3 s = camera->WorldToScreenPoint(world);
    return PlaceAtScreenPoint({s.x, s.y});
}

} // namespace eng
