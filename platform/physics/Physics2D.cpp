/*
 * Fans each query or step out over the physics worlds of the loaded scenes and merges the answers.
 * LoadedWorlds supplies the list, so components whose object changed scene are rehomed before a
 * world is searched or advanced. Raycast is the front of RaycastAll's sorted list.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

// The worlds of the loaded scenes, after moving strays to the world of the scene they now live in.
std::vector<PhysicsWorld2D*> LoadedWorlds()
{
    std::vector<PhysicsWorld2D*> out;
    for (Scene* s : SceneManager::Get().loadedScenes())
        if (s->hasPhysics())
            s->physics().AdoptStrays();
    // A second pass, because adopting strays can give physics to a scene that had none during the
    // first.
    for (Scene* s : SceneManager::Get().loadedScenes())
        if (s->hasPhysics())
            out.push_back(&s->physics());
    return out;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

namespace Physics2D
{

std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask)
{
    std::vector<RaycastHit2D> hits;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance))
    {
        LogWarning("Physics2D.RaycastAll: origin, direction and distance must be numbers; no hits");
        return hits;
    }
    const float len = direction.Magnitude();
    if (!(len > 0) || distance < 0)
    {
        LogWarning("Physics2D.RaycastAll: the direction is zero or the distance negative; no hits");
        return hits;
    }
    // The worlds take a unit direction so that ray lengths are plain distances: (3, 4) has length
    // 5 and becomes (0.6, 0.8).
    const Vector2 dir = direction / len;
    for (PhysicsWorld2D* w : LoadedWorlds())
        w->RaycastAll(origin, dir, distance, layerMask, hits);
    // Each world appends its own unsorted hits; the stable sort leaves hits at equal distance in
    // the order they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask)
{
    std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Collider2D* OverlapPoint(Vector2 point, int layerMask)
{
    if (!Finite(point))
        return nullptr;
    for (PhysicsWorld2D* w : LoadedWorlds())
        if (Collider2D* c = w->OverlapPoint(point, layerMask))
            return c;
    return nullptr;
}

void SyncTransforms()
{
    for (PhysicsWorld2D* w : LoadedWorlds())
        w->SyncTransforms();
}

void StepAll(float dt)
{
    for (PhysicsWorld2D* w : LoadedWorlds())
        w->Step(dt);
}

} // namespace Physics2D
} // namespace eng
