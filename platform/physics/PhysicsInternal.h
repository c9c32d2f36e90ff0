// The physics engine's side of bodies and colliders. Only the physics module's sources include it.
#pragma once

#include "platform/physics/ShapeGeometry.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace eng
{

class PhysicsWorld2D;
class Rigidbody2D;

static_assert(kPhysicsLinearSlop == b2_linearSlop, "the cleaning distance must match the physics engine's");

struct Rigidbody2DState
{
    PhysicsWorld2D* world = nullptr;
    b2Body* body = nullptr;
    uint64_t syncedVersion = 0; // Transform version last pushed into or written from the body
    b2Vec2 lastPosition{0, 0};
    float lastAngle = 0;
    bool massDirty = true;
    bool warned = false; // a bad setting was reported once
};

// What a collider's shapes were last built from.
struct ColliderKey
{
    Vector2 offset;
    float p0 = 0, p1 = 0;
    uint64_t revision = 0;
    uint64_t colliderVersion = 0, hostVersion = 0;
    bool trigger = false;
    bool operator==(const ColliderKey&) const = default;
};

struct Collider2DState
{
    PhysicsWorld2D* world = nullptr;
    b2Body* host = nullptr;        // the body carrying the fixtures
    Rigidbody2D* hostRb = nullptr; // its component, null for the ground
    bool builtForDynamic = false;  // outlines carry mass triangles
    bool dirty = true;
    std::vector<b2Fixture*> fixtures;
    ShapeGeometry geometry;
    ColliderKey key;
    float friction = -1, restitution = -1;
};

} // namespace eng
