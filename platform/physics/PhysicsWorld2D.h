// One scene's 2D physics world: the bodies and colliders of that scene's objects, stepped with
// gravity (0, -9.81), and the queries over them. Scene owns one; game code normally goes through
// Physics2D, which covers every loaded scene.
#pragma once

#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace eng
{

class Collider2D;
class Rigidbody2D;
struct RaycastHit2D;

class PhysicsWorld2D
{
  public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // Brings the bodies in line with their Transforms, steps, and moves the Transforms of the
    // bodies that moved. A step that is not a positive number does nothing.
    void Step(float dt);

    Vector2 gravity() const;
    void SetGravity(Vector2 g);

    // Pushes Transform changes into the bodies and rebuilds the shapes that changed. Every query
    // does this first, so it sees objects where game code has just put them.
    void SyncTransforms();

    // Appends one hit per collider met by the ray (its nearest), unsorted. dir must be a unit
    // vector and distance not negative (it may be infinite). A ray that starts inside a collider
    // meets it at the start: distance 0, normal against the ray.
    void RaycastAll(Vector2 origin, Vector2 dir, float distance, int layerMask, std::vector<RaycastHit2D>& out);
    // The first collider, in the order they joined the world, that holds the point.
    Collider2D* OverlapPoint(Vector2 point, int layerMask);

    // Moves bodies and colliders whose object went to another scene into that scene's world.
    void AdoptStrays();

  private:
    friend class Rigidbody2D;
    friend class Collider2D;

    void Add(Rigidbody2D& rb);
    void Remove(Rigidbody2D& rb);
    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    void ApplyMass(Rigidbody2D& rb);
    bool Contains(const Collider2D& c, Vector2 point) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace eng
