/*
 * Moves a ring of items by two numbers in item units: m_pos, where the list is, and m_target,
 * where it will rest. Dragging writes m_pos directly; releasing, stepping and snapping set
 * m_target, and LateUpdate glides m_pos towards it. Both may run past the ends of the item range,
 * and Wrap and IndexAt bring them back to real places and indices. Layout turns m_pos into item
 * positions, scales and dots, and reports a change of the current item.
 */
#include "screens/CircularScrollList.h"

#include "framework/SmoothDamp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "screens/SnapItem.h"

#include <algorithm>
#include <cmath>

namespace game
{

float CircularScrollList::Wrap(float x, int n)
{
    if (n <= 0)
        return x;
    const float fn = static_cast<float>(n);
    // With 5 items, x = 4 gives 4 - 5 * floor(6.5 / 5) = -1: the last item sits just left of the
    // first.
    return x - fn * std::floor((x + fn * 0.5f) / fn);
}

void CircularScrollList::Awake() { GatherItems(); }

void CircularScrollList::AddDot(eng::UiImage* dot) { m_dots.emplace_back(dot); }

void CircularScrollList::SetContent(eng::RectTransform* content)
{
    m_content = content;
    GatherItems();
}

void CircularScrollList::GatherItems()
{
    m_items.clear();
    eng::RectTransform* c = m_content.Get();
    if (!c)
        return;
    for (size_t i = 0, n = c->gameObject()->ChildCount(); i < n; ++i)
    {
        eng::GameObject* child = c->gameObject()->ChildObject(i);
        if (child->IsBeingDestroyed() || !child->GetComponent<CircularScrollItem>())
            continue;
        SnapItem* s = child->GetComponent<SnapItem>();
        if (!s)
            s = child->AddComponent<SnapItem>();
        m_items.emplace_back(s);
    }
    // With -1 here, the next Layout records the current item without invoking onCurrentChanged.
    m_current = -1;
    Layout();
}

int CircularScrollList::IndexAt(float pos) const
{
    const int n = ItemCount();
    if (n == 0)
        return -1;
    const int i = static_cast<int>(std::lround(pos)) % n;
    // C++ keeps the sign in %, so with 5 items position -1 gives -1, and adding 5 makes it index
    // 4.
    return i < 0 ? i + n : i;
}

int CircularScrollList::Current() const { return IndexAt(m_dragging ? m_pos : m_target); }

void CircularScrollList::SnapTo(int index, bool instantly)
{
    const int n = ItemCount();
    if (n == 0)
        return;
    // The nearest place that shows that item, so the list turns the short way.
    const float from = m_dragging ? m_pos : m_target;
    // From 4 to index 0 of 5 items, Wrap(-4, 5) is 1, so the target becomes 5, one step onward
    // instead of four back.
    m_target = from + Wrap(static_cast<float>(index) - from, n);
    m_target = std::round(m_target);
    if (instantly)
    {
        m_pos = m_target;
        m_speed = 0;
    }
    Layout();
}

void CircularScrollList::Step(int direction)
{
    if (ItemCount() == 0)
        return;
    m_target = std::round(m_target) + (direction > 0 ? 1.0f : -1.0f);
}

bool CircularScrollList::LocalX(eng::Vector2 screen, float& x) const
{
    const auto* rt = GetComponent<eng::RectTransform>();
    eng::Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local))
        return false;
    x = local.x;
    return true;
}

void CircularScrollList::OnInitializePotentialDrag(eng::PointerEventData&) { m_speed = 0; }

void CircularScrollList::OnBeginDrag(eng::PointerEventData& e)
{
    if (!isActiveAndEnabled() || ItemCount() == 0 || !LocalX(e.position, m_dragStartX))
        return;
    m_dragging = true;
    m_dragStartPos = m_pos;
    m_lastDragX = m_dragStartX;
    m_dragVelocity = 0;
}

void CircularScrollList::OnDrag(eng::PointerEventData& e)
{
    float x = 0;
    if (!m_dragging || !LocalX(e.position, x) || m_spacing <= 0)
        return;
    // Moving the finger left raises the position: 540 units at a spacing of 1080 is half an item.
    m_pos = m_dragStartPos - (x - m_dragStartX) / m_spacing;
    const float dt = eng::Time::unscaledDeltaTime();
    if (dt > 0)
    {
        const float v = -(x - m_lastDragX) / m_spacing / dt;
        // Blends in each new speed to smooth out jitter, by about a fifth at 60 frames per second;
        // the cap at 1 stops a long frame from overshooting.
        m_dragVelocity = m_dragVelocity + (v - m_dragVelocity) * std::min(1.0f, dt * 12);
    }
    m_lastDragX = x;
    Layout();
}

void CircularScrollList::OnEndDrag(eng::PointerEventData&)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // A flick carries on to the next item; a slow drag settles on the nearest one. Never more
    // than one item from where the finger let go.
    const float projected = m_pos + std::clamp(m_dragVelocity * 0.2f, -0.75f, 0.75f);
    m_target = std::round(std::clamp(projected, m_pos - 1, m_pos + 1));
    m_speed = 0;
}

void CircularScrollList::OnScroll(eng::PointerEventData& e)
{
    if (!isActiveAndEnabled() || m_dragging)
        return;
    // Sideways scrolling wins over vertical, whose sign is flipped so that a negative y steps to
    // the next item.
    const float d = e.scrollDelta.x != 0 ? e.scrollDelta.x : -e.scrollDelta.y;
    if (d != 0)
        Step(d > 0 ? 1 : -1);
}

void CircularScrollList::LateUpdate()
{
    if (!m_dragging)
    {
        const float dt = eng::Time::unscaledDeltaTime();
        if (m_pos != m_target)
        {
            m_pos = fw::Math::SmoothDamp(m_pos, m_target, m_speed, m_smoothTime, dt);
            // Landing exactly on the target ends the glide and lets the equality test below
            // succeed.
            if (std::fabs(m_pos - m_target) < 0.001f)
            {
                m_pos = m_target;
                m_speed = 0;
            }
        }
        // Keep the numbers small however often the list goes round.
        const int n = ItemCount();
        // Done only at rest, and to both numbers together, so no glide starts and nothing moves on
        // screen.
        if (n > 0 && m_pos == m_target && std::fabs(m_target) >= n)
            m_pos = m_target = Wrap(m_target, n);
    }
    Layout();
}

void CircularScrollList::Layout()
{
    const int n = ItemCount();
    const int current = Current();
    for (int i = 0; i < n; ++i)
    {
        SnapItem* s = m_items[i].Get();
        if (!s)
            continue;
        const float d = Wrap(static_cast<float>(i) - m_pos, n);
        if (auto* rt = s->GetComponent<eng::RectTransform>())
            rt->SetAnchoredPosition({d * m_spacing, rt->anchoredPosition().y});
        // Scale follows distance: 1 at the centre, 0.93 halfway and 0.86 from one place away
        // onwards.
        s->SetScaleFactor(1 + (m_sideScale - 1) * std::min(1.0f, std::fabs(d)));
    }
    for (int i = 0; i < static_cast<int>(m_dots.size()); ++i)
        if (eng::UiImage* dot = m_dots[i].Get())
        {
            dot->gameObject()->SetActive(i < n);
            dot->color = i == current ? m_dotOn : m_dotOff;
        }
    if (current != m_current)
    {
        const bool first = m_current == -1;
        // Stored before the event is invoked, so a listener that calls SnapTo, and through it
        // Layout, does not set off the same change again.
        m_current = current;
        if (!first && current >= 0)
            onCurrentChanged.Invoke(current);
    }
}

} // namespace game
