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
    // The authored end points (children of the level object), when they come with the level.
    struct Parts
    {
        eng::Transform* first = nullptr;
        eng::Transform* second = nullptr;
    };
    void Assemble(const Parts& parts);

    // Both end points are known.
    bool Found() const;
    // End point 0 or 1 (null when not found).
    eng::Transform* point(int which) const;

    // The perfect-point search; true when a halving line was found.
    bool UpdatePerfectPoints();

  private:
    eng::Ref<eng::Transform> m_first;
    eng::Ref<eng::Transform> m_second;
};

} // namespace game
