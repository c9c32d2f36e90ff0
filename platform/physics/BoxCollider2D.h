// A rectangular collider of the given size, centred on the object (plus offset).
#pragma once

#include "platform/physics/Collider2D.h"

namespace eng
{

class BoxCollider2D final : public Collider2D
{
  public:
    Vector2 size{1, 1};

    Bounds bounds() const override;

  protected:
    void CollectShape(const Affine2D& toHost, ShapeGeometry& out) const override;
    void ShapeKey(float& p0, float& p1, uint64_t& revision) const override;
};

} // namespace eng
