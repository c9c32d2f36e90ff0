/*
 * Builds objects and places them in a scene, which owns them; the pointers handed out do not. An
 * object owns its components, and its Transform links it to parent and children. Changes of
 * activity, attachment and destruction go to Lifecycle, which carries out their effects.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"

namespace eng
{

GameObject::GameObject(std::string name, bool active) : m_activeSelf(active)
{
    Object::SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_gameObject = this;
    // The Transform skips Attach and so Lifecycle::OnAttached; it is marked as awake by hand.
    t->m_awoken = true;
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

namespace
{
GameObject* CreateIn(std::string name, Transform* parent, bool active, GameObject* (*make)(std::string, bool))
{
    GameObject* go = make(std::move(name), active);
    if (parent)
        go->transform()->SetParent(parent, false);
    return go;
}
} // namespace

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    auto make = [](std::string n, bool a) -> GameObject*
    {
        SceneManager& sm = SceneManager::Get();
        // A scene under construction comes first, then the active one, then the keep-alive scene,
        // so a new object has a scene even before one is loaded.
        Scene* scene = sm.sceneBeingBuilt() ? sm.sceneBeingBuilt() : sm.activeScene();
        if (!scene)
            scene = &sm.keepAliveScene();
        auto go = std::unique_ptr<GameObject>(new GameObject(std::move(n), a));
        GameObject* raw = go.get();
        raw->m_scene = scene;
        scene->Adopt(std::move(go));
        scene->AddRoot(raw);
        return raw;
    };
    return CreateIn(std::move(name), parent, true, make);
}

GameObject* GameObject::CreateInactive(std::string name, Transform* parent)
{
    GameObject* go = Create(std::move(name), parent);
    // The flag is set directly, without Lifecycle: so far the object has only its Transform.
    go->m_activeSelf = false;
    return go;
}

GameObject* GameObject::Parent() const
{
    Transform* p = m_transform->parent();
    return p ? p->gameObject() : nullptr;
}

size_t GameObject::ChildCount() const { return m_transform->childCount(); }
GameObject* GameObject::ChildObject(size_t i) const { return m_transform->GetChild(i)->gameObject(); }

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* g = this; g; g = g->Parent())
        if (!g->m_activeSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool on)
{
    if (m_activeSelf == on)
        return;
    // Must be read before the flag changes. Under an inactive parent it is false, and the object
    // stays inactive in the hierarchy whichever way its own flag goes.
    const bool was = activeInHierarchy();
    m_activeSelf = on;
    Lifecycle::ActiveChanged(*this, was);
}

void GameObject::Attach(std::unique_ptr<Component> c)
{
    Component& ref = *c;
    ref.m_gameObject = this;
    m_components.push_back(std::move(c));
    // Comes last, so Lifecycle finds the component with its object set and in the list.
    Lifecycle::OnAttached(ref);
}

void Destroy(GameObject* go)
{
    if (go)
        Lifecycle::MarkForDestroy(*go);
}

void Destroy(Component* c)
{
    if (c)
        Lifecycle::MarkForDestroy(*c);
}

void DontDestroyOnLoad(GameObject* go)
{
    if (!go)
        return;
    // The whole tree moves, even when a child was passed in, since parent and child should share a
    // scene.
    Transform* root = go->transform()->root();
    GameObject* r = root->gameObject();
    Scene& keep = SceneManager::Get().keepAliveScene();
    Scene* from = r->scene();
    if (from == &keep)
        return;
    from->RemoveRoot(r);
    std::vector<GameObject*> stack{r};
    while (!stack.empty())
    {
        GameObject* g = stack.back();
        stack.pop_back();
        // The scene owns each object separately, so ownership passes one by one; only the top
        // object is also listed as a root.
        keep.Adopt(from->Release(g));
        g->m_scene = &keep;
        for (Transform* c : g->transform()->children())
            stack.push_back(c->gameObject());
    }
    keep.AddRoot(r);
}

} // namespace eng
