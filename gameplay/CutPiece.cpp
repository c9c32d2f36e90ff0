/*
 * Holds one piece of a cut object still until it is let go, then pushes and spins it. AddForce
 * only stores the push, which Active(true) applies, so AddForce has to come first.
 */
#include "gameplay/CutPiece.h"

#include "gameplay/SliceGeometry.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game
{

using eng::Vector2;
using eng::Vector3;

float CutPiece::GetTotalArea(const std::vector<Vector2>& points, int count)
{
    return SliceGeometry::GetArea(points, count);
}

const eng::PolygonCollider2D* CutPiece::outline() const { return m_polygonCollider.Get(); }

void CutPiece::FindBodyAndOutline()
{
    m_polygonCollider = GetComponent<eng::PolygonCollider2D>();
    m_rigidBody = GetComponent<eng::Rigidbody2D>();
}

Vector3 CutPiece::GetCentroidPos() const
{
    // The object's own position stands in until the outline is found; after that it is the centre
    // of the bounding box, not of the area.
    if (!m_polygonCollider)
        return transform()->position();
    Vector3 c = m_polygonCollider->bounds().center;
    c.z = 0;
    return c;
}

void CutPiece::Active(bool on)
{
    eng::Rigidbody2D* body = m_rigidBody ? m_rigidBody.Get() : GetComponent<eng::Rigidbody2D>();
    if (!body)
        return;
    if (!on)
    {
        body->SetKinematic(true);
        return;
    }
    // Kinematic mode ends before the push, because a kinematic body does not respond to forces.
    body->SetKinematic(false);
    body->AddForce({m_vel.x, m_vel.y});
    body->SetAngularVelocity(m_angleVel);
}

} // namespace game
