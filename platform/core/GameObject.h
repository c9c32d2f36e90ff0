// A scene object: a name, a Transform, components and children.
#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace eng
{

class Component;
class Transform;
class Scene;
class Lifecycle;

class GameObject final : public Object
{
  public:
    // Creates an object in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates an object that starts inactive (for building a template before it wakes).
    static GameObject* CreateInactive(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(const std::string& t) const { return m_tag == t; }
    int layer() const { return m_layer; }
    void SetLayer(int l) { m_layer = l; }

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T> T* GetComponent() const
    {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth-first, this object first, each child before the child's own descendants.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitDepthFirst(includeInactive,
                        [&](const GameObject& g)
                        {
                            found = g.GetComponent<T>();
                            return found == nullptr;
                        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive,
                        [&](const GameObject& g)
                        {
                            for (auto& c : g.m_components)
                                if (auto* t = dynamic_cast<T*>(c.get()))
                                    out.push_back(t);
                            return true;
                        });
        return out;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* g = this; g; g = g->Parent())
            if (T* t = g->GetComponent<T>())
                return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    GameObject* Parent() const;
    size_t ChildCount() const;
    GameObject* ChildObject(size_t i) const;
    bool IsBeingDestroyed() const { return m_destroyRequested; }

  private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend void Destroy(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    GameObject(std::string name, bool active);
    void Attach(std::unique_ptr<Component> c);
    // Visits this object and its descendants; the visitor returns false to stop.
    template <class F> bool VisitDepthFirst(bool includeInactive, F&& f) const;

    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyRequested = false;
};

// Deferred destruction: the object (with its children) or component goes at the end of the frame.
void Destroy(GameObject* go);
void Destroy(Component* c);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* go);

template <class F> bool GameObject::VisitDepthFirst(bool includeInactive, F&& f) const
{
    if (!includeInactive && !activeInHierarchy())
        return true;
    if (!f(*this))
        return false;
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        if (!ChildObject(i)->VisitDepthFirst(includeInactive, f))
            return false;
    return true;
}
} // namespace eng

// The component and transform classes, and what a component asks of the object it sits on.
#include "platform/core/ComponentClass.h"
#include "platform/core/TransformClass.h"

namespace eng
{
template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }
} // namespace eng
