// The Component class by itself: behaviour attached to a GameObject, with the engine's life
// steps. Include platform/core/Component.h, which brings the object and its transform too; this
// header is for those two, so that the three include one another in no circle.
//
// Life steps, in the order the engine calls them:
//   Awake      once, when the component first becomes part of an active object
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, before its first Update
//   FixedUpdate, Update, LateUpdate   every (fixed) frame while enabled on an active object
//   OnDisable  when it stops being enabled or its object goes inactive
//   OnDestroy  once, when it is destroyed (at the end of the frame of Destroy)
// and, outside the frame steps, OnApplicationPause(true) when the app goes to the background
// (a phone app is suspended; a desktop window loses focus or is minimised) and
// OnApplicationPause(false) when it comes back, to every component enabled on an active object.
#pragma once

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng
{

class GameObject;
class Transform;
class Lifecycle;

class Component : public Object
{
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool IsBeingDestroyed() const { return m_destroyRequested; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    CoroutineHandle StartCoroutine(Co co);
    void StopCoroutine(CoroutineHandle h);
    void StopAllCoroutines();

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called when the owning object's transform changed parent (for colliders and the like).
    virtual void OnTransformParentChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Transform;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable ran and OnDisable has not
    bool m_destroyRequested = false;
};

} // namespace eng
