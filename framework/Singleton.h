// The single instance of a long-lived service component: found among the loaded scenes or made
// on first use on an object of its own that is kept across scene changes. Once any instance of
// the type has been destroyed (the process is ending) the getter makes no new one.
//
//   class ScreenFader : public fw::Singleton<ScreenFader> { ... };
//   ScreenFader::Instance()->LoadSceneAsync("HomeScene", 1.5f);
#pragma once

#include "framework/TypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <mutex>
#include <string>
#include <vector>

namespace fw
{

// Forgets every singleton's instance and flags: the start of a fresh run in the same process
// (the test programs start the game many times). The scene manager's Reset calls it.
void ResetSingletons();

namespace detail
{
void RegisterSingletonReset(void (*reset)());
// Every live, active component of type T in the loaded scenes, in scene and hierarchy order.
// The name a singleton goes by in the log and on its object: the type's own name, unless the
// type keeps an older one (static constexpr const char* kSingletonName).
template <class T> std::string SingletonName()
{
    if constexpr (requires { T::kSingletonName; })
        return T::kSingletonName;
    else
        return TypeName<T>();
}
template <class T> std::vector<T*> FindAll()
{
    std::vector<T*> out;
    for (eng::Scene* s : eng::SceneManager::Get().loadedScenes())
        for (eng::GameObject* root : s->roots())
            for (T* t : root->GetComponentsInChildren<T>(false))
                if (!t->IsBeingDestroyed() && !t->gameObject()->IsBeingDestroyed())
                    out.push_back(t);
    return out;
}
} // namespace detail

template <class T> class Singleton : public eng::Component
{
  public:
    // Set once the getter has found or made the instance: "does the service exist?" without
    // making it.
    static inline bool bInstalled = false;
    // For the owning type: its one-time data set-up is done.
    static inline bool bInitializedData = false;
    // Set when any instance of T is destroyed; from then on the getter refuses to make one.
    static inline bool applicationIsQuitting = false;

    static T* Instance();
    // Makes sure the instance exists.
    static void Initialize() { (void)Instance(); }

  protected:
    void OnDestroy() override { applicationIsQuitting = true; }

  private:
    static void Reset()
    {
        _instance.Reset();
        bInstalled = bInitializedData = applicationIsQuitting = false;
    }
    static inline eng::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool s_resetRegistered = false;
};

template <class T> T* Singleton<T>::Instance()
{
    const std::string type = detail::SingletonName<T>();
    if (applicationIsQuitting)
    {
        eng::LogWarning("[Singleton] Instance '" + type +
                        "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (!s_resetRegistered)
    {
        s_resetRegistered = true;
        detail::RegisterSingletonReset(&Singleton<T>::Reset);
    }
    if (!_instance)
    {
        const std::vector<T*> found = detail::FindAll<T>();
        if (found.size() > 1)
        {
            eng::LogError("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                          "Reopening the scene might fix it.");
            return found.front();
        }
        if (found.empty())
        {
            eng::GameObject* go = eng::GameObject::Create(type + "(Singleton)");
            eng::DontDestroyOnLoad(go);
            _instance = go->AddComponent<T>();
            eng::Log("[Singleton] An instance of " + type + " is needed in the scene, so '" + go->name() +
                     "' was created with DontDestroyOnLoad.");
        }
        else
        {
            _instance = found.front();
            eng::Log("[Singleton] Using instance already created: " + found.front()->gameObject()->name());
        }
    }
    bInstalled = true;
    return _instance.Get();
}

} // namespace fw
