// The interfaces a component implements to receive touch events from the event system, and the
// helpers that find and call them. A handler is called only while its component is enabled on
// an active object.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/EventData.h"

#include <vector>

namespace eng
{

class IPointerDownHandler
{
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler
{
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

// A press and a release on the same control.
class IPointerClickHandler
{
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// Sent on the press to whatever would take a drag, before any movement.
class IInitializePotentialDragHandler
{
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IBeginDragHandler
{
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler
{
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler
{
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// A mouse wheel turned over the control.
class IScrollHandler
{
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

class ISelectHandler
{
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

namespace events
{

// Whether the object has a live handler of that kind.
template <class H> bool Has(const GameObject* go)
{
    if (!go || !go->activeInHierarchy())
        return false;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled())
            return true;
    return false;
}

// Calls f(handler) on every live handler of that kind on the object; false when there is none.
template <class H, class F> bool Execute(GameObject* go, F&& f)
{
    if (!go || !go->activeInHierarchy())
        return false;
    bool any = false;
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Component>> list;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled())
            list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled())
        {
            f(*dynamic_cast<H*>(c));
            any = true;
        }
    return any;
}

// The object itself or its nearest ancestor with a live handler of that kind.
template <class H> GameObject* FindHandler(GameObject* go)
{
    for (GameObject* g = go; g; g = g->Parent())
        if (Has<H>(g))
            return g;
    return nullptr;
}

// Calls the nearest handler at or above the object; returns the object that took it.
template <class H, class F> GameObject* ExecuteHierarchy(GameObject* go, F&& f)
{
    GameObject* target = FindHandler<H>(go);
    if (target)
        Execute<H>(target, f);
    return target;
}

} // namespace events
} // namespace eng
