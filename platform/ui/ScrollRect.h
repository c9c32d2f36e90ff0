// A scroll view: a content rectangle moved by dragging inside a viewport, with inertia after the
// finger lifts and an elastic (or hard) stop at the ends. Put a RectMask2D on the viewport to
// clip the content, and a graphic there so drags on empty space reach the view.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace eng
{

class RectTransform;

enum class MovementType
{
    Unrestricted,
    Elastic, // may be pulled past the ends and springs back
    Clamped, // never leaves the ends
};

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler
{
  public:
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // spring time in seconds
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    // Canvas units one wheel notch carries the content; it glides there on the inertia.
    float scrollSensitivity = 220;
    // Called with the normalised position whenever the content or the view moves.
    UiEvent<Vector2> onValueChanged;

    RectTransform* content() const;
    void SetContent(RectTransform* rt);
    // Its own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt);

    // 0 .. 1 per axis: 0 shows the left / bottom end, 1 the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    // Canvas units per second of the content.
    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool isDragging() const { return m_dragging; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // How far content that is pulled `over` past an end shows, for a view `viewSize` long.
    static float RubberDelta(float over, float viewSize);

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Box
    {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float v, int axis);
    bool CursorInView(Vector2 screen, Vector2& local) const;

    Ref<RectTransform> m_content, m_viewport;
    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    mutable Box m_view, m_contentBox;
    Box m_prevView, m_prevContent;
    Vector2 m_prevPosition;
    bool m_hasPrev = false;
};

} // namespace eng
