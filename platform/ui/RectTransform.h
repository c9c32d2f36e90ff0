// The layout rectangle of a UI element: anchors in its parent's rectangle, a pivot, an anchored
// position and a size delta. The element's Transform keeps its rotation and scale (pop-in effects
// scale and turn it) and its local position, which always equals the anchor point plus the
// anchored position; code that moves the Transform moves the anchored position with it.
//
// Units are canvas units (the reference canvas is 1080 x 1920); screen points are pixels from
// the bottom-left.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiMath.h"

#include <array>
#include <cstdint>

namespace eng
{

class Camera;
class Canvas;

class RectTransform final : public Component
{
  public:
    enum class Axis
    {
        Horizontal,
        Vertical,
    };

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Corner offsets from the anchors (handy for stretched elements).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Makes the rectangle `size` long on that axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // One call for the common case: anchors, pivot, position and size delta.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();

    // The rectangle in its own local space: the pivot is the origin.
    Rect rect() const;
    Vector2 size() const;
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> localCorners() const;
    std::array<Vector2, 4> canvasCorners() const;
    std::array<Vector2, 4> screenCorners() const;

    // Local units -> units of the root canvas (includes every Transform's rotation and scale).
    const Affine2& localToCanvas() const;
    // Local units -> screen pixels (bottom-left origin). Identity when there is no canvas.
    Affine2 localToScreen() const;
    // False when the element is collapsed to nothing (zero scale) or has no canvas.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Moves the element so that its pivot sits on a screen point, or on the screen point of a
    // world position seen through a camera (the main camera when null). False when the element
    // has no canvas or no camera is there.
    bool PlaceAtScreenPoint(Vector2 screen);
    bool PlaceAtWorldPoint(Vector3 world, const Camera* camera = nullptr);

    // The nearest canvas on this object or above it, and the root of its canvas tree.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;
    RectTransform* parentRect() const;

    // An extra scale about the pivot used by controls for their press feedback; it does not
    // touch the Transform, so animations that drive the scale are left alone.
    float displayScale() const { return m_displayScale; }
    void SetDisplayScale(float s);

    // Forces every cached rectangle and matrix to be recomputed (screen size changes).
    static void InvalidateLayout();
    static uint64_t layoutGeneration();

  protected:
    void OnTransformParentChanged() override;

  private:
    friend class Canvas;
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;
    // Brings the Transform's local position and the anchored position into agreement.
    void Sync() const;
    void WriteLocalPosition() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
    float m_displayScale = 1;

    mutable Vector2 m_anchored;
    mutable Vector2 m_lastRef;
    mutable Vector2 m_written;
    mutable bool m_synced = false;
    mutable uint64_t m_sizeGen = 0;
    mutable Vector2 m_size;
    mutable uint64_t m_matGen = 0, m_matVersion = 0;
    mutable Affine2 m_toCanvas;
};

} // namespace eng
