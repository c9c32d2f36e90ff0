// The endless timed run: objects from the Fire pool of the band the score has reached, seven
// seconds each against the time bar, a score for every won cut (more for perfect cuts in a
// row) that also makes the objects move faster, and after a lost object either a revive offer
// or the end of the run, whose score may become the best. The run itself is PlayState::fire.
#pragma once

#include "gameplay/ModeRules.h"

namespace game
{

class FireRules : public ModeRules
{
  public:
    FireRules() : ModeRules(PlayMode::FireMode) {}

    LevelTemplatePtr PickObject(PlayState& play) override;
    LossNext Lost(PlayState& play, bool videoReady) override;
    bool Timed() const override { return true; }
    void ModeEntered(PlayState& play) override;
    bool TimeIsUp(PlayState& play) override;
    void Swiping(PlayState& play) override;
    std::string Scored(PlayState& play, bool perfect) override;
    void ObjectRenewed(PlayState& play, bool afterRevive) override;
    void RunEnded(PlayState& play) override;
    bool RunEndPending(const PlayState& play) const override;
    void RunOver(PlayState& play, LevelEvents& events) override;

  private:
    int m_endedScore = 0;   // the score of the run that ended last
    bool m_newBest = false; // whether it beat the best before it
};

} // namespace game
