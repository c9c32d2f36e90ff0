// Base of the 2D colliders. A collider's shapes hang on the nearest enabled Rigidbody2D on its
// object or a parent, else on the world's static ground; they follow the Transform's world
// placement, scale included. Colliders on an inactive object or disabled take no part.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial2D.h"

#include <cstdint>
#include <memory>

namespace eng
{

class Rigidbody2D;
struct Affine2D;
struct ShapeGeometry;
struct Collider2DState;

class Collider2D : public Component
{
  public:
    Collider2D();
    ~Collider2D() override;

    // Null means the default material (friction 0.4, no bounce).
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;
    // Triggers are met by queries but push nothing.
    bool isTrigger = false;
    // Shift of the shape in the object's local space.
    Vector2 offset;

    // World-space axis-aligned box of the shape, from the Transform as it stands (z extent 0).
    virtual Bounds bounds() const = 0;
    // The body on this object or the nearest parent, or null.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies inside the shape (false while the collider takes no part).
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether the physics world holds a shape for it now (a degenerate outline has none).
    bool hasShape() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shapes in the frame given by toHost (local point + offset -> body frame).
    virtual void CollectShape(const Affine2D& toHost, ShapeGeometry& out) const = 0;
    // Two numbers and a revision that change whenever the shape's own settings do.
    virtual void ShapeKey(float& p0, float& p1, uint64_t& revision) const = 0;

  private:
    friend class PhysicsWorld2D;
    std::unique_ptr<Collider2DState> m_state;
};

} // namespace eng
