// The engine's side of the component life steps: what the frame loop and the object model call.
#pragma once

#include <vector>

namespace eng
{

class Component;
class GameObject;

class Lifecycle
{
  public:
    // A component was added to an object: wake and enable it if the object is active.
    static void OnAttached(Component& c);
    // An object's active-in-hierarchy state may have changed from 'was' to its current value.
    static void ActiveChanged(GameObject& go, bool was);
    static void EnabledChanged(Component& c);

    // Frame steps over every live component, in hierarchy order of the loaded scenes.
    static void RunFixedUpdate();
    static void RunUpdate(); // pending Starts first, then Update
    static void RunLateUpdate();
    // OnApplicationPause(paused) on every component enabled on an active object.
    static void RunApplicationPause(bool paused);
    // Destroys what was marked for destruction during the frame.
    static void FlushDestroyed();
    static bool HasPendingDestroy();

    static void MarkForDestroy(GameObject& go);
    static void MarkForDestroy(Component& c);
    // Destroys an object tree right now (scene unload, tests).
    static void DestroyNow(GameObject& go);

  private:
    static void CollectActive(std::vector<Component*>& out);
    static void TearDown(Component& c, bool wasEnabled);
};

} // namespace eng
