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
    static float ExtraSpeedFactor() { return PlayState::Get().extraSpeedFactor; }
    // Motions of one group (>= 0) are alternatives: one of them, drawn when the object shows,
    // moves it. A random direction flips the motion's sense at random each time it starts.
    void SetVariation(int group, bool randomDirection)
    {
        m_group = group;
        m_randomDirection = randomDirection;
    }
    int group() const { return m_group; }

  protected:
    // +1 or -1 drawn from the game's random source.
    static float RandomSign();

    bool m_randomDirection = false;

  private:
    int m_group = -1;
};

} // namespace game
