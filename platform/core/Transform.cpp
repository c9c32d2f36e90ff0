/*
 * Keeps the tree of transforms and derives world placement from local values. Setters store a
 * local value and call MarkDirty, which flags the whole subtree; localToWorldMatrix rebuilds a
 * flagged matrix on the next read, going up through the parents. World setters convert into the
 * parent's space and then use the local ones. Sibling order lives in the parent's child list, or
 * in the scene's root list for a transform with no parent, so SetParent has to keep both lists and
 * the owning scene in step.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace eng
{

namespace
{
// Shared by all transforms. The first number handed out is 2, above the initial version 1, so any
// change shows as a new version.
uint64_t g_versionCounter = 1;
}

// Goes through the children even when this one is already dirty: stopping early would leave their
// versions unchanged and hide the change from code that compares them.
void Transform::MarkDirty()
{
    m_dirty = true;
    m_version = ++g_versionCounter;
    for (Transform* c : m_children)
        c->MarkDirty();
}

uint64_t Transform::version() const { return m_version; }

void Transform::SetLocalPosition(Vector3 p)
{
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 e)
{
    m_localEuler = e;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s)
{
    m_localScale = s;
    MarkDirty();
}

// The reference points to the cached matrix, so its contents change when a later call rebuilds it.
// Copy it to keep a snapshot.
const Matrix4x4& Transform::localToWorldMatrix() const
{
    if (m_dirty)
    {
        Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localEuler, m_localScale);
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_world;
}

void Transform::SetPosition(Vector3 world)
{
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

// Adds the angles up the parent chain, then wraps: a child at z 20 under a parent at z 350 sums to
// 370 and reads as 10.
Vector3 Transform::eulerAngles() const
{
    Vector3 e = m_localEuler;
    for (Transform* p = m_parent; p; p = p->m_parent)
        e += p->m_localEuler;
    auto wrap = [](float a) { return mathf::Repeat(a, 360.0f); };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

// The stored local angle is not wrapped: world 10 under a parent at 350 stores -340, which still
// reads back as 10.
void Transform::SetEulerAngles(Vector3 world)
{
    Vector3 parentE = m_parent ? m_parent->eulerAngles() : Vector3{};
    SetLocalEulerAngles(world - parentE);
}

Vector3 Transform::lossyScale() const
{
    Vector3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent)
        s = Vector3::Scale(s, p->m_localScale);
    return s;
}

Vector3 Transform::TransformDirection(Vector3 d) const
{
    Matrix4x4 r = Matrix4x4::TRS({}, eulerAngles(), {1, 1, 1});
    return r.MultiplyVector(d);
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const
{
    Matrix4x4 r = Matrix4x4::TRS({}, eulerAngles(), {1, 1, 1}).InverseAffine();
    return r.MultiplyVector(d);
}

// A transform counts as a child of itself, and null gives false.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other)
            return true;
    return false;
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    // Refuses a parent from this transform's own subtree, which would close a loop and make the
    // walks up the parents endless.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(this)))
        return;
    GameObject* go = gameObject();
    const bool wasActive = go->activeInHierarchy();
    // World values are read before the links change, because they are computed through the old
    // parent.
    const Vector3 worldPos = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();

    Scene* oldScene = go->scene();
    if (m_parent)
    {
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    else if (oldScene)
        oldScene->RemoveRoot(go);

    m_parent = parent;
    Scene* newScene = parent ? parent->gameObject()->scene() : oldScene;
    if (parent)
        parent->m_children.push_back(this);
    else if (newScene)
        newScene->AddRoot(go);

    if (newScene != oldScene && oldScene && newScene)
    {
        // Move ownership of the whole subtree to the parent's scene.
        std::vector<GameObject*> stack{go};
        while (!stack.empty())
        {
            GameObject* g = stack.back();
            stack.pop_back();
            // The owning pointer passes from one scene to the other without a gap, so the object
            // is not destroyed on the way.
            newScene->Adopt(oldScene->Release(g));
            g->m_scene = newScene;
            for (Transform* c : g->transform()->m_children)
                stack.push_back(c->gameObject());
        }
    }

    // Solves for the local values that give the old world placement under the new parent: world
    // scale 6 under a parent of scale 3 stores 2. A parent scale of 0 cannot be divided out, so
    // the world value is stored as it is.
    if (worldPositionStays)
    {
        m_localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        Vector3 pe = parent ? parent->eulerAngles() : Vector3{};
        m_localEuler = worldEuler - pe;
        Vector3 ps = parent ? parent->lossyScale() : Vector3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Needed even when the local values are kept, since a new parent changes the world matrix.
    MarkDirty();
    for (auto& c : go->components())
        c->OnTransformParentChanged();
    Lifecycle::ActiveChanged(*go, wasActive);
}

int Transform::GetSiblingIndex() const
{
    const auto& sib = m_parent ? m_parent->m_children : std::vector<Transform*>{};
    if (!m_parent)
    {
        const auto& roots = gameObject()->scene()->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject())
                return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(sib.begin(), sib.end(), this);
    return static_cast<int>(it - sib.begin());
}

// The index counts places after this transform is taken out: in A, B, C, moving A to 1 gives B, A,
// C. Clamping lets SetAsLastSibling pass a huge index.
void Transform::SetSiblingIndex(int index)
{
    if (!m_parent)
    {
        Scene* s = gameObject()->scene();
        if (!s)
            return;
        auto& roots = s->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, gameObject());
        return;
    }
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Takes the first child that matches each part and does not go back: if two children are named "a"
// and only the second holds "b", "a/b" gives null. An empty path returns this transform, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* t = this;
    while (!path.empty())
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->gameObject()->name() == part)
            {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        t = next;
        // Must stop here: npos + 1 wraps to 0, so the same part would be looked up again one level
        // down.
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

} // namespace eng
