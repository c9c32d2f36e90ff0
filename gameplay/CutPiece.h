#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <utility>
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
    static float GetTotalArea(const std::vector<eng::Vector2>& points, int count);
    // A new piece finds its body and outline.
    void FindBodyAndOutline();
    // Its outline (null before it is found).
    const eng::PolygonCollider2D* outline() const;
    // The outline in world points, refreshed every frame by the cut object.
    const std::vector<eng::Vector3>& points() const { return m_points; }
    void SetPoints(std::vector<eng::Vector3> points) { m_points = std::move(points); }
    eng::Vector3 GetCentroidPos() const;
    void Active(bool on);
    // The push it gets when it is let go (Active(true)).
    void AddForce(eng::Vector3 vel, float angleVel)
    {
        m_vel = vel;
        m_angleVel = angleVel;
    }
    // Which way the cut ran, seen from this piece; it moves apart along it.
    void SetSliceDir(eng::Vector3 dir) { m_sliceDir = dir; }
    eng::Vector3 sliceDir() const { return m_sliceDir; }

  private:
    eng::Ref<eng::PolygonCollider2D> m_polygonCollider;
    std::vector<eng::Vector3> m_points;
    eng::Ref<eng::Rigidbody2D> m_rigidBody;
    eng::Vector3 m_sliceDir;
    // Handed to the body as a force, despite arriving as a velocity parameter.
    eng::Vector3 m_vel;
    float m_angleVel = 0;
};

} // namespace game
