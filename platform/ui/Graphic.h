// Base of everything the UI draws (images, texts): a colour, whether it takes touches, and the
// state its canvas hands it each frame (drawing depth, group alpha, clip rectangle).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UiMath.h"

namespace eng
{

class Canvas;
class RectTransform;
class UiDrawContext;

class Graphic : public Component
{
  public:
    Color color = Color::White();
    // Whether touches can hit it (subject to its groups and its clip).
    bool raycastTarget = true;

    // Its RectTransform; one is added when the object has none.
    RectTransform* rectTransform() const;
    // The canvas that drew it last, or null.
    Canvas* canvas() const { return m_canvas; }
    // Position in its canvas's drawing order (larger is drawn later, on top); -1 when not drawn.
    int depth() const { return m_depth; }
    // Alpha of the groups above it and whether they let touches through to it.
    float groupAlpha() const { return m_groupAlpha; }
    bool groupBlocksRaycasts() const { return m_groupBlocks; }
    // The clip of the masks above it, in screen pixels from the bottom-left.
    bool isClipped() const { return m_clipped; }
    const Rect& clipRect() const { return m_clip; }

    // A colour laid over `color` by controls (pressed, disabled); `color` itself stays as set.
    Color tint() const { return m_tint; }
    void SetTint(Color c) { m_tint = c; }
    // color x tint x group alpha.
    Color finalColor() const;

    // Local units -> screen pixels (through its canvas's matrix of this frame when it has one).
    Affine2 localToScreen() const;

    // Whether a touch at a screen point lands on it: a raycast target, drawn, not blocked by a
    // group, inside its clip and inside its rectangle (or its own shape test).
    bool HitTest(Vector2 screen) const;
    // Whether it can take touches at all (the same test without the point).
    bool IsRaycastable() const;

    virtual void Draw(UiDrawContext& ctx) = 0;

    // The shape test in local units; the rectangle by default. Touch pickers that grow the
    // rectangle still ask it about the point.
    virtual bool ContainsLocal(Vector2 local) const;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    friend class Canvas;
    Canvas* m_canvas = nullptr;
    int m_depth = -1;
    float m_groupAlpha = 1;
    bool m_groupBlocks = true;
    bool m_clipped = false;
    Rect m_clip;
    Color m_tint = Color::White();
    mutable Ref<RectTransform> m_rect;
};

} // namespace eng
