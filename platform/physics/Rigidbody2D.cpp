/*
 * Holds a body's settings and passes changes on to the live Box2D body when there is one. Enabling
 * joins the scene's physics world; disabling, destroying or freeing the component leaves it, with
 * the world and body pointers kept in m_state. Velocities are read from the body while it exists
 * and from stored fields otherwise, whereas position and rotation go through the Transform.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld2D.h"

#include <cmath>

namespace eng
{

namespace
{
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
} // namespace

Rigidbody2D::Rigidbody2D() : m_state(std::make_unique<Rigidbody2DState>()) {}

// Leaves the world here too, for a component freed while it is still in one.
Rigidbody2D::~Rigidbody2D()
{
    if (m_state->world)
        m_state->world->Remove(*this);
}

void Rigidbody2D::OnEnable()
{
    // An object that is in no scene joins no world, and its setters then just store their values.
    if (Scene* s = gameObject()->scene())
        s->physics().Add(*this);
}

void Rigidbody2D::OnDisable()
{
    if (m_state->world)
        m_state->world->Remove(*this);
}

void Rigidbody2D::OnDestroy() { OnDisable(); }

void Rigidbody2D::SetMass(float m)
{
    // Written as !(m > 0) so that NaN, which fails every ordered comparison, is refused along with
    // zero and negatives; isfinite then refuses infinity.
    if (!(m > 0) || !std::isfinite(m))
    {
        LogWarning("Rigidbody2D on '" + gameObject()->name() + "': mass must be a positive number, not " +
                   std::to_string(m) + "; unchanged");
        return;
    }
    m_mass = m;
    if (m_state->world)
        m_state->world->ApplyMass(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t)
{
    m_type = t;
    if (b2Body* b = m_state->body)
    {
        const b2BodyType bt = t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                              : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                : b2_staticBody;
        if (b->GetType() != bt)
        {
            b->SetType(bt);
            // Box2D recomputes the mass from the fixtures inside SetType, so the mass has to be
            // applied again afterwards.
            m_state->world->ApplyMass(*this);
        }
    }
}

Vector2 Rigidbody2D::velocity() const
{
    if (const b2Body* b = m_state->body)
        return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return m_velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v)
{
    if (!Finite(v))
    {
        LogWarning("Rigidbody2D on '" + gameObject()->name() + "': velocity must be finite numbers; unchanged");
        return;
    }
    // Stored even when there is no body, so that the getter still returns it.
    m_velocity = v;
    if (b2Body* b = m_state->body)
        b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const
{
    // Box2D works in radians: 180 degrees per second here is about 3.1416 in the body.
    if (const b2Body* b = m_state->body)
        return b->GetAngularVelocity() * kRad2Deg;
    return m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (!std::isfinite(degreesPerSecond))
    {
        LogWarning("Rigidbody2D on '" + gameObject()->name() +
                   "': angular velocity must be a finite number; unchanged");
        return;
    }
    m_angularVelocity = degreesPerSecond;
    if (b2Body* b = m_state->body)
        b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::position() const { return transform()->position().xy(); }

void Rigidbody2D::SetPosition(Vector2 p)
{
    // z is carried over, since the 2D position covers x and y only.
    const Vector3 was = transform()->position();
    transform()->SetPosition({p.x, p.y, was.z});
}

float Rigidbody2D::rotation() const { return transform()->eulerAngles().z; }

void Rigidbody2D::SetRotation(float degrees)
{
    const Vector3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, e.y, degrees});
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode)
{
    if (!Finite(force))
    {
        LogWarning("Rigidbody2D on '" + gameObject()->name() + "': a force must be finite numbers; ignored");
        return;
    }
    b2Body* b = m_state->body;
    // Without a dynamic body the force is dropped, not kept for later.
    if (!b || b->GetType() != b2_dynamicBody)
        return;
    // The true argument wakes a sleeping body. An impulse of 6 on a mass of 2 adds 3 units per
    // second at once; a force of 6 over a step of 0.02 s adds 0.06.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        b->ApplyForceToCenter({force.x, force.y}, true);
}

} // namespace eng
