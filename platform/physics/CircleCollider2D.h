// A round collider. Its radius grows with the larger of the object's x and y scales.
#pragma once

#include "platform/physics/Collider2D.h"

namespace eng
{

class CircleCollider2D final : public Collider2D
{
  public:
    float radius = 0.5f;

    Bounds bounds() const override;

  protected:
    void CollectShape(const Affine2D& toHost, ShapeGeometry& out) const override;
    void ShapeKey(float& p0, float& p1, uint64_t& revision) const override;
};

} // namespace eng
