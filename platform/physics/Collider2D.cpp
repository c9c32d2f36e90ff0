/*
 * Ties a collider's enabled life to its scene's physics world: enabling registers it, disabling or
 * destroying withdraws it. The shape queries sync that world before they look, since fixtures are
 * built during a sync, not on enabling.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng
{

Collider2D::Collider2D() : m_state(std::make_unique<Collider2DState>()) {}

Collider2D::~Collider2D()
{
    // Covers a collider destroyed while still registered, so the world's list keeps no dangling
    // pointer.
    if (m_state->world)
        m_state->world->Remove(*this);
}

void Collider2D::OnEnable()
{
    if (Scene* s = gameObject()->scene())
        s->physics().Add(*this);
}

void Collider2D::OnDisable()
{
    if (m_state->world)
        m_state->world->Remove(*this);
}

void Collider2D::OnDestroy() { OnDisable(); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody2D>(); }

bool Collider2D::OverlapPoint(Vector2 worldPoint) const
{
    PhysicsWorld2D* w = m_state->world;
    if (!w || !isActiveAndEnabled())
        return false;
    w->SyncTransforms();
    return w->Contains(*this, worldPoint);
}

bool Collider2D::hasShape() const
{
    PhysicsWorld2D* w = m_state->world;
    if (!w)
        return false;
    w->SyncTransforms();
    return !m_state->fixtures.empty();
}

} // namespace eng
