/*
 * Holds one piece's outline, slice direction and pending motion. AddForce and SetSliceDir only
 * store values: the motion reaches the rigid body when Active(true) runs, so AddForce has to come
 * before it.
 */
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng
{
class PolygonCollider2D;
class Rigidbody2D;
} // namespace eng

namespace game
{

// One piece of a cut object.
class CutPiece : public fw::AuthoredComponent
{
  public:
    // Index into the collider's points, not into m_points; 0 also stands for no match.
    int m_startIndex = 0;
    eng::Ref<eng::PolygonCollider2D> m_polygonCollider;
    eng::Ref<eng::Rigidbody2D> m_rigidBody;
    std::vector<eng::Vector3> m_points; // world outline, refreshed every frame by the object
    eng::Vector3 m_sliceDir;
    int m_objIndex = 0;
    // Handed to the body as a force, despite arriving as a velocity parameter.
    eng::Vector3 m_vel;
    float m_angleVel = 0;

    static float GetTotalArea(const std::vector<eng::Vector2>& points, int count);
    void SetStartPoint(eng::Vector3 p);
    eng::Vector3 GetCentroidPos() const;
    void Active(bool on);
    void AddForce(eng::Vector3 vel, float angleVel)
    {
        m_vel = vel;
        m_angleVel = angleVel;
    }
    void SetSliceDir(int index, eng::Vector3 dir)
    {
        m_objIndex = index;
        m_sliceDir = dir;
    }
};

} // namespace game
