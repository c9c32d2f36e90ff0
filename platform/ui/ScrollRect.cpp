/*
 * Moves a content rectangle behind a viewport in answer to drags, wheel steps and normalised
 * positions. UpdateBounds measures both rectangles in the viewport's local space, and
 * CalculateOffset uses those cached boxes to tell how far a move would pass the ends, so the
 * bounds must be fresh before it is asked. Drag handlers place the content directly, while
 * LateUpdate runs the glide and the spring, samples the drag speed and reports changes. The
 * velocity is the link between them: dragging and the wheel feed it, and LateUpdate spends it.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng
{

namespace
{
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }

// Critically damped spring towards target (smoothTime seconds), velocity kept in `speed`.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot.
    if ((target - current > 0) == (out > target))
    {
        out = target;
        // The position is on the target by now, so the speed comes out as zero.
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
} // namespace

RectTransform* ScrollRect::content() const { return m_content.Get(); }
void ScrollRect::SetContent(RectTransform* rt) { m_content = rt; }

RectTransform* ScrollRect::viewport() const
{
    if (RectTransform* v = m_viewport.Get())
        return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* rt) { m_viewport = rt; }

// The pull grows ever more slowly and never reaches viewSize. With a view of 1000, a pull of 500
// shows as (1 - 1 / 1.275) * 1000, about 216. The sign of `over` is kept.
float ScrollRect::RubberDelta(float over, float viewSize)
{
    if (viewSize <= 0)
        return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Refreshes both boxes; they are mutable so that const getters can do it. Without a viewport both
// stay empty, and without content or an invertible viewport matrix only the content box does.
void ScrollRect::UpdateBounds() const
{
    m_view = {};
    m_contentBox = {};
    RectTransform* view = viewport();
    RectTransform* c = content();
    if (!view)
        return;
    const Rect vr = view->rect();
    m_view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    if (!c)
        return;
    Affine2 toView;
    if (!view->localToCanvas().Invert(toView))
        return;
    // Goes from content space to canvas space and on to viewport space, so both boxes can be
    // compared directly.
    toView = toView * c->localToCanvas();
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-mn.x, -mn.y};
    // Takes the box around all four corners, since a turned or mirrored content has no fixed
    // lowest corner.
    for (const Vector2& p : c->localCorners())
    {
        const Vector2 q = toView.Apply(p);
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    // Content smaller than the view behaves as if it were as large, placed by its pivot.
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis)
    {
        const float contentSize = Get(mx, axis) - Get(mn, axis);
        const float viewSize = Get(m_view.max, axis) - Get(m_view.min, axis);
        const float excess = viewSize - contentSize;
        if (excess > 0)
        {
            // The pivot decides which side gets the spare room. In a view of 0..1000, content at
            // 400..1000 with pivot 1 has an excess of 400; its centre goes from 700 to 500 and the
            // box becomes 0..1000, so it counts as being in place.
            const float centre = (Get(mn, axis) + Get(mx, axis)) * 0.5f - excess * (Get(pivot, axis) - 0.5f);
            Set(mn, axis, centre - viewSize * 0.5f);
            Set(mx, axis, centre + viewSize * 0.5f);
        }
    }
    m_contentBox = {mn, mx};
}

// Returns what must be added, after moving by `delta`, to bring the content back to its ends; zero
// when it still covers the view. With a view of 0..1000 and content of 0..3000, a delta of +50 on
// x opens a gap at the left and gives -50. Locked axes give zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    if (movementType == MovementType::Unrestricted)
        return offset;
    Vector2 mn = m_contentBox.min, mx = m_contentBox.max;
    if (horizontal)
    {
        mn.x += delta.x;
        mx.x += delta.x;
        if (mn.x > m_view.min.x)
            offset.x = m_view.min.x - mn.x;
        else if (mx.x < m_view.max.x)
            offset.x = m_view.max.x - mx.x;
    }
    if (vertical)
    {
        mn.y += delta.y;
        mx.y += delta.y;
        if (mx.y < m_view.max.y)
            offset.y = m_view.max.y - mx.y;
        else if (mn.y > m_view.min.y)
            offset.y = m_view.min.y - mn.y;
    }
    return offset;
}

// Moves the content on the unlocked axes only, and measures again only if it really moved.
void ScrollRect::SetContentAnchoredPosition(Vector2 p)
{
    RectTransform* c = content();
    if (!c)
        return;
    const Vector2 cur = c->anchoredPosition();
    if (!horizontal)
        p.x = cur.x;
    if (!vertical)
        p.y = cur.y;
    if (p != cur)
    {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

// Converts the point to viewport space and does not test that it lies inside, so a drag can go on
// beyond the edge.
bool ScrollRect::CursorInView(Vector2 screen, Vector2& local) const
{
    RectTransform* view = viewport();
    return view && view->ScreenPointToLocal(screen, local);
}

// Stops a running glide, so content that is touched holds still.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e)
{
    if (!isActiveAndEnabled() || !content())
        return;
    UpdateBounds();
    if (!CursorInView(e.position, m_pointerStart))
        return;
    // Pointer and content starts are stored as a pair. OnDrag works from this pair and not from
    // the last event, so rounding does not add up over a long drag.
    m_contentStart = content()->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e)
{
    if (!m_dragging || !isActiveAndEnabled() || !content())
        return;
    Vector2 local;
    if (!CursorInView(e.position, local))
        return;
    UpdateBounds();
    Vector2 position = m_contentStart + (local - m_pointerStart);
    // The boxes describe the content where it is now, so the wanted position is passed as a
    // difference from the current one.
    const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic)
    {
        // The offset has already put the content on its end; the damped part of the pull is then
        // given back. Pulled 500 past the left end of a 1000 view, offset is -500 and RubberDelta
        // about -216, so the content shows 216 past it.
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, m_view.size().x);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, m_view.size().y);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is left as it is, so LateUpdate carries on with the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e)
{
    if (!isActiveAndEnabled() || !content() || m_dragging)
        return;
    // A wheel turned away from the user shows what is above: the content moves down. With
    // inertia the content glides the whole way (velocity v travels v / ln(1 / rate)); without
    // it, it jumps.
    Vector2 step{horizontal ? e.scrollDelta.x : 0.0f, vertical ? -e.scrollDelta.y : 0.0f};
    if (!horizontal && vertical && e.scrollDelta.y == 0)
        step.y = -e.scrollDelta.x; // a sideways wheel on a list that only goes up and down
    step = step * scrollSensitivity;
    // Kept off 0 and 1, where the logarithm below would be infinite or zero.
    const float rate = std::clamp(decelerationRate, 0.001f, 0.999f);
    if (inertia)
    {
        // Turns against the motion stop it first.
        for (int axis = 0; axis < 2; ++axis)
            if (Get(step, axis) * Get(m_velocity, axis) < 0)
                Set(m_velocity, axis, 0);
        // With a rate of 0.135 the logarithm is about 2, so a step of 220 adds about 440 units per
        // second. Steps in the same direction add up.
        m_velocity += step * std::log(1 / rate);
        return;
    }
    UpdateBounds();
    Vector2 position = content()->anchoredPosition() + step;
    if (movementType != MovementType::Unrestricted)
        position += CalculateOffset(position - content()->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable()
{
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::LateUpdate()
{
    RectTransform* c = content();
    if (!c)
        return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    // A zero delta asks how far the content is past its ends already.
    const Vector2 offset = CalculateOffset({});
    if (!m_dragging && (offset != Vector2{} || m_velocity != Vector2{}) && dt > 0)
    {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            float v = Get(m_velocity, axis);
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0)
            {
                const float p = Get(position, axis);
                // The glide's velocity goes into the spring, so content that runs past an end
                // slows down and turns back smoothly.
                Set(position, axis, SmoothDamp(p, p + Get(offset, axis), v, elasticity, dt));
                if (std::fabs(v) < 1)
                    v = 0;
            }
            else if (inertia)
            {
                // Raising the rate to dt makes the decay independent of the frame rate: 0.135 over
                // two half seconds is 0.367 twice, which is 0.135 again.
                v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                // The decay alone would never reach zero, so speeds under one unit per second are
                // cut off.
                if (std::fabs(v) < 1)
                    v = 0;
                Set(position, axis, Get(position, axis) + v * dt);
            }
            else
                v = 0;
            Set(m_velocity, axis, v);
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0)
    {
        // Uses the position stored by the previous pass, so this must stay above the block that
        // overwrites it.
        const Vector2 now = (c->anchoredPosition() - m_prevPosition) / dt;
        // Blends in the new speed, 20 per cent at dt = 0.02, so one uneven frame before release
        // does not decide the glide.
        m_velocity = Vector2::Lerp(m_velocity, now, dt * 10);
    }
    const Vector2 pos = c->anchoredPosition();
    if (!m_hasPrev || !(m_view == m_prevView) || !(m_contentBox == m_prevContent) || pos != m_prevPosition)
    {
        // The first pass only records a starting state and reports nothing.
        if (m_hasPrev)
            onValueChanged.Invoke(normalizedPosition());
        m_prevView = m_view;
        m_prevContent = m_contentBox;
        m_prevPosition = pos;
        m_hasPrev = true;
    }
}

// The share of the hidden length that lies before the view: content of 3000 starting at -500 in a
// view of 0..1000 gives 500 / 2000 = 0.25. Content pulled past an end gives values outside 0..1.
float ScrollRect::NormalizedAxis(int axis) const
{
    UpdateBounds();
    const float contentSize = Get(m_contentBox.size(), axis);
    const float viewSize = Get(m_view.size(), axis);
    const float viewMin = Get(m_view.min, axis), contentMin = Get(m_contentBox.min, axis);
    // With nothing hidden the division would be by zero, so the answer is one end or the other.
    if (contentSize <= viewSize + 1e-4f)
        return viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

// The inverse of NormalizedAxis: 0.25 with 2000 hidden puts the content's start at -500. The value
// is not clamped, and the horizontal and vertical switches do not matter here.
void ScrollRect::SetNormalizedAxis(float value, int axis)
{
    RectTransform* c = content();
    if (!c || !std::isfinite(value))
        return;
    UpdateBounds();
    const float hidden = Get(m_contentBox.size(), axis) - Get(m_view.size(), axis);
    const float contentMinWanted = Get(m_view.min, axis) - value * hidden;
    Vector2 p = c->anchoredPosition();
    const float delta = contentMinWanted - Get(m_contentBox.min, axis);
    // Tiny differences are ignored, so setting the present position again does not stop a glide.
    if (std::fabs(delta) > 0.01f)
    {
        Set(p, axis, Get(p, axis) + delta);
        c->SetAnchoredPosition(p);
        Set(m_velocity, axis, 0);
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

void ScrollRect::SetNormalizedPosition(Vector2 p)
{
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

} // namespace eng
