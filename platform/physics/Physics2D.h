// Physics queries and stepping over the worlds of every loaded scene.
#pragma once

#include "platform/core/Math.h"

#include <limits>
#include <vector>

namespace eng
{

class Collider2D;
class Rigidbody2D;
class Transform;

// One collider met by a ray. The pointers stay valid until the end of the frame (destruction is
// deferred to then).
struct RaycastHit2D
{
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    // distance / the ray's length; 0 for an endless ray.
    float fraction = 0;
    Collider2D* collider = nullptr;
    // The body the collider belongs to, or null for a collider without one.
    Rigidbody2D* rigidbody = nullptr;
    // The body's Transform, else the collider's.
    Transform* transform = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D
{

constexpr int AllLayers = ~0;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Every collider the ray meets, once each at its nearest point, nearest first. direction need not
// be unit length. A ray that starts inside a collider meets it right at the start (distance 0,
// normal against the ray): so a cut whose start or end lies inside an object still finds that
// object in both directions and can refuse it by itself, while other objects on the line are
// still met. Bad arguments (zero direction, not a number, negative distance) log and give nothing.
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                     int layerMask = AllLayers);
// The nearest hit, or an empty hit (false) when nothing is met.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity, int layerMask = AllLayers);
// A collider that holds the point, or null.
Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);

// Syncs every loaded world with its Transforms (queries do it themselves).
void SyncTransforms();
// One fixed step of every loaded scene's world: the frame loop's physics hook.
void StepAll(float dt);

} // namespace Physics2D
} // namespace eng
