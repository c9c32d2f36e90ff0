/*
 * Takes components through Awake, OnEnable, Start, the update steps, OnDisable and OnDestroy. The
 * flags m_awoken, m_enabledCalled and m_started on each component record which steps have run, so
 * a repeated trigger does not repeat a callback. Each frame step collects a fresh list from the
 * loaded scenes and tests every entry again just before calling it, since an earlier callback may
 * have switched it off. Destruction has two stages: MarkForDestroy only queues, and FlushDestroyed
 * later tears down and frees, so raw pointers in a frame list outlive a mark made by a callback.
 */
#include "platform/core/Lifecycle.h"

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace eng
{

namespace
{
// Queued as Ref, not as raw pointers, because an entry can be gone before its turn, such as a
// marked child freed together with its marked parent. FlushDestroyed tests each one for null.
std::vector<Ref<GameObject>> g_destroyObjects;
std::vector<Ref<Component>> g_destroyComponents;

// Wakes and enables the components of one object (not its children).
void WakeAndEnable(GameObject& go)
{
    // Index loop: a component may add components while waking.
    for (size_t i = 0; i < go.components().size(); ++i)
    {
        Component* c = go.components()[i].get();
        if (!go.activeInHierarchy())
            return; // a wake step deactivated the object
        // Components already marked for destruction are passed over, so they are not woken just to
        // be torn down.
        if (c->IsBeingDestroyed())
            continue;
        Lifecycle::OnAttached(*c);
    }
}

// Parents come before their descendants, and inactive objects are included. DestroyNow relies on
// this order: walking the list backwards reaches every descendant before its ancestor.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out)
{
    out.push_back(&go);
    for (Transform* c : go.transform()->children())
        CollectSubtree(*c->gameObject(), out);
}
} // namespace

// Does nothing on an inactive object; ActiveChanged brings the component back here once the object
// becomes active. It may be called repeatedly, because the flags let Awake run once and OnEnable
// once per enabled spell.
void Lifecycle::OnAttached(Component& c)
{
    GameObject* go = c.gameObject();
    if (!go->activeInHierarchy() || c.m_destroyRequested)
        return;
    if (!c.m_awoken)
    {
        // Set before the call, so that a nested OnAttached from inside Awake cannot run Awake a
        // second time.
        c.m_awoken = true;
        c.Awake();
    }
    // All conditions are tested again because Awake may have disabled the component, deactivated
    // its object or asked for destruction.
    if (c.m_enabled && !c.m_enabledCalled && go->activeInHierarchy() && !c.m_destroyRequested)
    {
        c.m_enabledCalled = true;
        c.OnEnable();
    }
}

// On an inactive object the new flag is simply left in place, and OnAttached reads it at the next
// activation. OnDisable runs only if OnEnable ran before it, which keeps the two paired.
void Lifecycle::EnabledChanged(Component& c)
{
    GameObject* go = c.gameObject();
    if (!go || !go->activeInHierarchy())
        return;
    if (c.m_enabled)
        OnAttached(c);
    else if (c.m_enabledCalled)
    {
        c.m_enabledCalled = false;
        c.OnDisable();
    }
}

// 'was' must be read before the change. If a child is switched on under an inactive parent, both
// values are false and nothing runs.
void Lifecycle::ActiveChanged(GameObject& go, bool was)
{
    const bool now = go.activeInHierarchy();
    if (now == was)
        return;
    // The subtree is copied first, so callbacks that reparent or add children do not disturb the
    // loops below.
    std::vector<GameObject*> objs;
    CollectSubtree(go, objs);
    if (now)
    {
        // Activity is asked per object: a child may be switched off itself, or an earlier wake
        // step may have switched it off.
        for (GameObject* g : objs)
            if (g->activeInHierarchy())
                WakeAndEnable(*g);
    }
    else
    {
        for (GameObject* g : objs)
            for (size_t i = 0; i < g->components().size(); ++i)
            {
                Component* c = g->components()[i].get();
                // Done for every component, including disabled ones that get no OnDisable.
                CoroutineScheduler::Get().StopAllOf(c);
                if (c->m_enabledCalled)
                {
                    c->m_enabledCalled = false;
                    c->OnDisable();
                }
            }
    }
}

// Walks each root with an explicit stack. An object that is off hides its whole subtree, so
// testing activeSelf on the way down is enough. The transform is left out and gets no frame
// callbacks.
void Lifecycle::CollectActive(std::vector<Component*>& out)
{
    out.clear();
    std::vector<GameObject*> stack;
    for (Scene* s : SceneManager::Get().loadedScenes())
    {
        for (GameObject* root : s->roots())
        {
            stack.assign(1, root);
            while (!stack.empty())
            {
                GameObject* g = stack.back();
                stack.pop_back();
                if (!g->activeSelf())
                    continue;
                for (auto& c : g->components())
                    if (c->m_enabled && !c->m_destroyRequested && c.get() != g->transform())
                        out.push_back(c.get());
                const auto& ch = g->transform()->children();
                // Pushed in reverse so the first child is popped first: for children A and B, A
                // and its descendants are listed before B.
                for (auto it = ch.rbegin(); it != ch.rend(); ++it)
                    stack.push_back((*it)->gameObject());
            }
        }
    }
}

// Never calls Start. A component that has not yet been through RunUpdate gets no FixedUpdate.
void Lifecycle::RunFixedUpdate()
{
    static std::vector<Component*> list;
    CollectActive(list);
    for (Component* c : list)
        if (c->isActiveAndEnabled() && c->m_started)
            c->FixedUpdate();
}

void Lifecycle::RunUpdate()
{
    static std::vector<Component*> list;
    CollectActive(list);
    // Every pending Start runs before the first Update, so an Update can rely on the Start of the
    // others in the list. Components that appear during this pass are not in the list and wait for
    // the next call.
    for (Component* c : list)
        if (!c->m_started && c->isActiveAndEnabled())
        {
            c->m_started = true;
            c->Start();
        }
    for (Component* c : list)
        if (c->m_started && c->isActiveAndEnabled())
            c->Update();
}

void Lifecycle::RunLateUpdate()
{
    static std::vector<Component*> list;
    CollectActive(list);
    for (Component* c : list)
        if (c->m_started && c->isActiveAndEnabled())
            c->LateUpdate();
}

// Does not ask for m_started, so a component still waiting for its Start also hears about the
// pause.
void Lifecycle::RunApplicationPause(bool paused)
{
    // Its own list: a handler may start a scene load or a sequence, never a nested broadcast.
    std::vector<Component*> list;
    CollectActive(list);
    for (Component* c : list)
        if (c->isActiveAndEnabled() && !c->m_destroyRequested)
            c->OnApplicationPause(paused);
}

void Lifecycle::MarkForDestroy(GameObject& go)
{
    if (go.m_destroyRequested)
        return;
    go.m_destroyRequested = true;
    g_destroyObjects.push_back(&go);
}

// A transform cannot be destroyed on its own; the request is ignored. The flag also keeps a
// component from being queued twice.
void Lifecycle::MarkForDestroy(Component& c)
{
    if (c.m_destroyRequested || &c == c.gameObject()->transform())
        return;
    g_destroyComponents.push_back(&c);
    c.m_destroyRequested = true;
}

bool Lifecycle::HasPendingDestroy() { return !g_destroyObjects.empty() || !g_destroyComponents.empty(); }

void Lifecycle::TearDown(Component& c, bool wasEnabled)
{
    CoroutineScheduler::Get().StopAllOf(&c);
    if (wasEnabled)
        c.OnDisable();
}

void Lifecycle::DestroyNow(GameObject& go)
{
    std::vector<GameObject*> objs;
    CollectSubtree(go, objs);
    // Disable and destroy children last-first, so a parent sees its children go before it.
    for (auto it = objs.rbegin(); it != objs.rend(); ++it)
    {
        GameObject* g = *it;
        g->m_destroyRequested = true;
        for (auto& c : g->m_components)
        {
            const bool wasEnabled = c->m_enabledCalled;
            // Cleared before TearDown, so a change made inside OnDisable cannot trigger OnDisable
            // again.
            c->m_enabledCalled = false;
            TearDown(*c, wasEnabled);
        }
        for (auto& c : g->m_components)
            if (c->m_awoken && c.get() != g->transform())
                c->OnDestroy();
    }
    // Unlink from the hierarchy, then free children before their parents.
    Transform* t = go.transform();
    Scene* scene = go.scene();
    if (Transform* p = t->parent())
    {
        auto& sib = p->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
        t->m_parent = nullptr;
    }
    else if (scene)
        scene->RemoveRoot(&go);
    for (auto it = objs.rbegin(); it != objs.rend(); ++it)
    {
        GameObject* g = *it;
        // The descendants have been freed by now, so the pointers in this list are stale and must
        // go before the object itself is released.
        g->transform()->m_children.clear();
        if (g->scene())
            g->scene()->Release(g).reset();
    }
}

void Lifecycle::FlushDestroyed()
{
    // OnDestroy may destroy more: loop until nothing is pending.
    for (int guard = 0; guard < 16 && HasPendingDestroy(); ++guard)
    {
        // Taking the whole list first lets callbacks mark further components without changing the
        // list being walked; those wait for the next round. Objects marked here are still handled
        // in this round, as their list is taken later.
        auto comps = std::move(g_destroyComponents);
        g_destroyComponents.clear();
        for (auto& r : comps)
        {
            Component* c = r.Get();
            if (!c)
                continue;
            GameObject* g = c->gameObject();
            const bool wasEnabled = c->m_enabledCalled;
            c->m_enabledCalled = false;
            TearDown(*c, wasEnabled);
            if (c->m_awoken)
                c->OnDestroy();
            auto& v = g->m_components;
            v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; }), v.end());
        }
        auto objs = std::move(g_destroyObjects);
        g_destroyObjects.clear();
        for (auto& r : objs)
            if (GameObject* g = r.Get())
                DestroyNow(*g);
    }
}

} // namespace eng
