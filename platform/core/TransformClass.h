// The Transform class by itself: position, rotation and scale of an object, relative to its
// parent; parent and ordered children. Include platform/core/Transform.h, which brings the
// object too; this header is for platform/core/GameObject.h.
#pragma once

#include "platform/core/ComponentClass.h"
#include "platform/core/Math.h"

#include <string_view>
#include <vector>

namespace eng
{

class Transform final : public Component
{
  public:
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    // Euler angles in degrees (z is the 2D rotation).
    Vector3 localEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const { return localToWorldMatrix().GetPosition(); }
    void SetPosition(Vector3 world);
    // World rotation as Euler angles; exact for rotations about z (the game's case).
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 world);
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    // Direction: rotation only. Vector: rotation and scale.
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }
    Vector3 right() const { return TransformDirection({1, 0, 0}); }

    Transform* parent() const { return m_parent; }
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    size_t childCount() const { return m_children.size(); }
    Transform* GetChild(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // Bumped on every change of this transform or any ancestor (cheap change detection).
    uint64_t version() const;

  private:
    friend class GameObject;
    friend class Lifecycle;
    void MarkDirty();

    Vector3 m_localPosition;
    Vector3 m_localEuler;
    Vector3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Matrix4x4 m_world;
    mutable bool m_dirty = true;
    mutable uint64_t m_version = 1;
    mutable uint64_t m_parentVersionSeen = 0;
};

} // namespace eng
