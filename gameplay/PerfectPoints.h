#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng
{
class Transform;
} // namespace eng

namespace game
{

// The two end points of a perfect cut, found when the level is made.
class PerfectPoints : public eng::Component
{
  public:
    eng::Ref<eng::Transform> m_point01;
    eng::Ref<eng::Transform> m_point02;

    // The perfect-point search; true when a halving line was found.
    bool UpdatePerfectPoints();
};

} // namespace game
