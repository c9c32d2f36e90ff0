// The device back key (Escape on a desktop): it closes the topmost popup that can be closed, or
// steps back from the level list and the leaderboards; on the home page it asks whether to leave
// the game. Popups that wait for an answer (the reward, the rating prompt) keep waiting. Over the
// endless run's revive offer it says no; over the card after a run it goes home. A sticky
// message takes it as a tap; a rewarded video on screen takes it for itself (its close).
#pragma once

#include "platform/core/Component.h"

namespace game
{

class BackKey : public eng::Component
{
  public:
    // What one press of the back key does now.
    static void Press();

  protected:
    void Update() override;
};

} // namespace game
