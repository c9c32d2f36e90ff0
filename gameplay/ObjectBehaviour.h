// The base of a cuttable object's motions while the player aims (MovObjBehaviour,
// SinObjBehaviour, RotObjBehaviour, RotLimitObjBehaviour, CircleObjBehaviour).
#pragma once

#include "framework/Motion.h"
#include "gameplay/PlayState.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

namespace game
{

class ObjectBehaviour : public eng::Component
{
  public:
    // Multiplies the speed of every motion; 1 during play, raised by the endless mode's score.
    // Kept on the play state.
    static float ExtraSpeedFactor() { return PlayState::Current().extraSpeedFactor; }
    int m_groupID = -1;
    bool m_randomDir = false;

  protected:
    // +1 or -1 drawn from the game's random source.
    static float RandomSign();
};

} // namespace game
