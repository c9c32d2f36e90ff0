/*
 * Turns each frame's touches and wheel turns into handler calls. Process refreshes the canvases,
 * finds what each finger is over and passes that finger's stored record to Press, Drag or Release
 * according to the touch phase. A finger that drops out of the touch list is released without a
 * click. Enabled systems share one list: the last one in it handles the touches and also answers
 * the selection and finger queries made on the others.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <set>

namespace eng
{

namespace
{
std::vector<EventSystem*> g_systems; // enabled, oldest first

// The event system's order of hits; true when a comes before b.
bool HitBefore(const RaycastResult& a, const RaycastResult& b)
{
    // Between different raycasters the greater camera depth wins before any priority is looked at;
    // when either has no camera, the priorities decide.
    if (a.module != b.module && a.module && b.module)
    {
        const Camera* ca = a.module->eventCamera();
        const Camera* cb = b.module->eventCamera();
        if (ca && cb && ca->depth != cb->depth)
            return ca->depth > cb->depth;
        if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
            return a.module->sortOrderPriority() > b.module->sortOrderPriority();
        if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
            return a.module->renderOrderPriority() > b.module->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer)
        return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder > b.sortingOrder;
    // Depth counts within one canvas, so it is not compared across raycasters.
    if (a.depth != b.depth && a.module == b.module)
        return a.depth > b.depth;
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.index < b.index;
}
} // namespace

EventSystem* EventSystem::current() { return g_systems.empty() ? nullptr : g_systems.back(); }

const EventSystem* EventSystem::active() const
{
    // With no system enabled, a query falls back to this system's own state.
    const EventSystem* c = current();
    return c ? c : this;
}

void EventSystem::OnEnable()
{
    // Removing first keeps a single entry per system and moves a re-enabled one to the back, where
    // current() looks.
    g_systems.erase(std::remove(g_systems.begin(), g_systems.end(), this), g_systems.end());
    g_systems.push_back(this);
}

void EventSystem::OnDisable()
{
    // Leaves the list before the releases below, so the handlers they call no longer find this
    // system as current().
    g_systems.erase(std::remove(g_systems.begin(), g_systems.end(), this), g_systems.end());
    // Touches in flight end without a click.
    for (auto& [id, e] : m_pointers)
        Release(e, false);
    m_pointers.clear();
    m_overUI.clear();
    m_overUIReleased.clear();
}

GameObject* EventSystem::currentSelectedGameObject() const
{
    const EventSystem* a = active();
    return a->m_selected.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* go)
{
    EventSystem* a = const_cast<EventSystem*>(active());
    if (a != this)
    {
        a->SetSelectedGameObject(go);
        return;
    }
    GameObject* old = m_selected.Get();
    if (old == go)
        return;
    // Stored before the calls, so a handler that asks for the selection already sees the new
    // object.
    m_selected = go;
    events::Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    events::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverUI(int fingerId) const
{
    const EventSystem* a = active();
    auto check = [&](const std::map<int, bool>& m)
    {
        if (fingerId < 0)
            return std::any_of(m.begin(), m.end(), [](const auto& kv) { return kv.second; });
        auto it = m.find(fingerId);
        return it != m.end() && it->second;
    };
    // A finger lifted this frame has moved from the first map to the second, so both are asked.
    return check(a->m_overUI) || check(a->m_overUIReleased);
}

GameObject* EventSystem::objectUnderPointer(int fingerId) const
{
    const EventSystem* a = active();
    auto it = a->m_pointers.find(fingerId);
    return it == a->m_pointers.end() ? nullptr : it->second.pointerCurrentRaycast.object();
}

GameObject* EventSystem::pressedObject(int fingerId) const
{
    const EventSystem* a = active();
    auto it = a->m_pointers.find(fingerId);
    return it == a->m_pointers.end() ? nullptr : it->second.pointerPress.Get();
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const
{
    out.clear();
    // A raycaster may switch raycasters on or off while it runs: work on a copy.
    const std::vector<BaseRaycaster*> list = BaseRaycaster::all();
    // Pointers in the copy can go stale during the loop, so each is looked up in the live list
    // before it is used.
    for (BaseRaycaster* r : list)
        if (std::find(BaseRaycaster::all().begin(), BaseRaycaster::all().end(), r) != BaseRaycaster::all().end() &&
            r->isActiveAndEnabled())
            r->Raycast(e, out);
    std::stable_sort(out.begin(), out.end(), HitBefore);
}

RaycastResult EventSystem::Hit(const PointerEventData& e) const
{
    RaycastResult r;
    r.screenPosition = e.position;
    // The picker's answer is final: null means nothing was hit, and the raycasters are not asked.
    if (m_picker)
    {
        r.gameObject = m_picker(e.position);
        return r;
    }
    RaycastAll(e, m_scratch);
    for (const RaycastResult& h : m_scratch)
        if (h.isValid())
            return h;
    return r;
}

GameObject* EventSystem::Pick(Vector2 screen) const
{
    PointerEventData e;
    e.position = screen;
    return Hit(e).object();
}

// Expects pointerCurrentRaycast to hold this frame's hit already.
void EventSystem::Press(PointerEventData& e)
{
    e.pressPosition = e.position;
    e.delta = {};
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.eligibleForClick = true;
    e.dragging = false;
    // Set before any handler runs, so a handler can turn it off and have the drag start without
    // the minimum distance.
    e.useDragThreshold = true;
    GameObject* hit = e.pointerCurrentRaycast.object();

    // A press on anything but the selected control clears the selection; a control that takes
    // the press selects itself.
    if (events::FindHandler<ISelectHandler>(hit) != currentSelectedGameObject())
        SetSelectedGameObject(nullptr);

    GameObject* press =
        events::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // With no down handler, the nearest click handler counts as pressed, which lets Release match
    // it for a click.
    if (!press)
        press = events::FindHandler<IPointerClickHandler>(hit);
    e.pointerPress = press;
    e.rawPointerPress = hit;
    // Searched from the hit object rather than the pressed one, so a control that ignores drags
    // leaves them to an ancestor, such as a scrolling area around a button.
    GameObject* drag = events::FindHandler<IDragHandler>(hit);
    e.pointerDrag = drag;
    if (drag)
        events::Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h)
                                                         { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Drag(PointerEventData& e)
{
    GameObject* drag = e.pointerDrag.Get();
    if (!drag)
        return;
    if (!e.dragging)
    {
        const Vector2 d = e.position - e.pressPosition;
        // Compares squared lengths: with a threshold of 10, a move of (6, 7) gives 85 and waits,
        // while (6, 8) gives 100 and starts the drag.
        if (e.useDragThreshold && d.SqrMagnitude() < pixelDragThreshold * pixelDragThreshold)
            return;
        events::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // A drag taken by something else than the pressed control cancels the press: no click.
    if (GameObject* press = e.pointerPress.Get(); press && press != drag)
    {
        // The pressed control gets its pointer up here; clearing pointerPress then keeps Release
        // from sending a second one.
        events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // A finger resting in place keeps its drag but sends no OnDrag.
    if (e.delta.x != 0 || e.delta.y != 0)
        events::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

// Sends pointer up, then the click, then the end of the drag. A touch that was cancelled or lost
// passes completed as false and so never clicks.
void EventSystem::Release(PointerEventData& e, bool completed)
{
    GameObject* press = e.pointerPress.Get();
    if (press)
        events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up from what is under the finger now, so lifting it away from the pressed control
    // gives no click.
    GameObject* clickTarget = events::FindHandler<IPointerClickHandler>(e.pointerCurrentRaycast.object());
    if (completed && press && press == clickTarget && e.eligibleForClick)
        events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        events::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared last, so the handlers above can still read these fields; Process also relies on this
    // when it reuses the record for a new press.
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    e.eligibleForClick = false;
}

void EventSystem::Process()
{
    if (current() != this)
        return;
    Canvas::RefreshAll();
    // Lifted fingers stay known to IsPointerOverUI until the next call gets here.
    m_overUIReleased.clear();
    std::set<int> seen;
    for (int i = 0, n = Input::touchCount(); i < n; ++i)
    {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId < 0)
            continue;
        seen.insert(t.fingerId);
        auto it = m_pointers.find(t.fingerId);
        const bool began = t.phase == TouchPhase::Began;
        if (it == m_pointers.end())
        {
            // A finger first seen mid-touch (the event system came later) takes no press.
            if (!began && t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary)
                continue;
            // A finger joined mid-touch gets a record without press or drag targets, so Drag
            // returns at once for it.
            it = m_pointers.emplace(t.fingerId, PointerEventData{}).first;
            it->second.pointerId = t.fingerId;
        }
        PointerEventData& e = it->second;
        e.position = t.position;
        e.delta = began ? Vector2{} : t.deltaPosition;
        // Refreshed in every phase, as Release compares the last hit with the pressed control.
        e.pointerCurrentRaycast = Hit(e);
        switch (t.phase)
        {
        case TouchPhase::Began:
            // A finger reused without its end being seen: finish the old touch first.
            if (e.pointerPress || e.pointerDrag)
                Release(e, false);
            // Recorded only when the finger goes down, so sliding onto or off the UI later does
            // not change the answer.
            m_overUI[t.fingerId] = e.pointerCurrentRaycast.isValid();
            Press(e);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Drag(e);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Release(e, t.phase == TouchPhase::Ended);
            // For a finger whose start was not seen, the lookup creates the entry as false.
            m_overUIReleased[t.fingerId] = m_overUI[t.fingerId];
            m_overUI.erase(t.fingerId);
            // Erased last, because e refers into this entry.
            m_pointers.erase(it);
            break;
        }
    }
    // Fingers that vanished from the list without ending.
    for (auto it = m_pointers.begin(); it != m_pointers.end();)
    {
        if (seen.count(it->first))
        {
            ++it;
            continue;
        }
        Release(it->second, false);
        m_overUIReleased[it->first] = m_overUI[it->first];
        m_overUI.erase(it->first);
        it = m_pointers.erase(it);
    }
    // Wheel turns go to the nearest scroll handler at or above what is under the pointer.
    for (const ScrollEvent& s : Input::scrollEvents())
    {
        // Each wheel turn gets a temporary record of its own, so it leaves the fingers' records
        // alone.
        PointerEventData e;
        e.position = s.position;
        e.scrollDelta = s.delta;
        e.pointerCurrentRaycast = Hit(e);
        events::ExecuteHierarchy<IScrollHandler>(e.pointerCurrentRaycast.object(),
                                                 [&](IScrollHandler& h) { h.OnScroll(e); });
    }
}

} // namespace eng
