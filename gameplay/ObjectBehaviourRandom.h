// The random choice among alternative motions of a cuttable object.
#pragma once

#include "gameplay/ObjectBehaviour.h"
#include "platform/core/Component.h"

#include <vector>

namespace game
{

struct ObjectBehaviourGroup
{
    int m_groupID = -1;
    std::vector<ObjectBehaviour*> m_objs;
    void Random();
};

// Enables one motion of each alternative group each time the object is shown.
class ObjectBehaviourRandom : public eng::Component
{
  protected:
    void OnEnable() override;
};

} // namespace game
