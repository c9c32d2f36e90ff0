// A 2D rigid body. Dynamic bodies move their Transform after each physics step; kinematic and
// static ones follow their Transform, moved by game code. The colliders on the object and its
// children (down to the next body) belong to it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace eng
{

enum class RigidbodyType2D
{
    Dynamic,
    Kinematic,
    Static,
};
enum class RigidbodyInterpolation2D
{
    None,
    Interpolate,
    Extrapolate,
};
enum class RigidbodySleepMode2D
{
    NeverSleep,
    StartAwake,
    StartAsleep,
};
enum class CollisionDetectionMode2D
{
    Discrete,
    Continuous,
};
enum class ForceMode2D
{
    Force,
    Impulse,
};

struct Rigidbody2DState;

class Rigidbody2D final : public Component
{
  public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    // Plain settings, applied to the body at every physics step (a cut piece copies them from its
    // parent). Drags must not be negative.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    bool freezeRotation = false;
    // Kept as a value for copying; the body itself always moves in whole steps.
    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
    CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;

    float mass() const { return m_mass; }
    // A mass that is not a positive number is refused with a log line.
    void SetMass(float m);

    RigidbodyType2D bodyType() const { return m_type; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return m_type == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    // World units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's world place: its Transform's position (x, y) and z rotation in degrees.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);

    // Acts on a dynamic body only: a force over the next step, or an impulse at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld2D;

    float m_mass = 1.0f;
    RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
    Vector2 m_velocity;          // while there is no body
    float m_angularVelocity = 0; // degrees per second, while there is no body
    std::unique_ptr<Rigidbody2DState> m_state;
};

} // namespace eng
