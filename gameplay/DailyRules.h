// The daily challenge: today's objects (the same for every player on a date, DailyChallenge
// in progress/) one after another in place, with their motions, against one count-down of
// twenty seconds that starts with the first swipe. A won cut adds its stars (one to three) to
// the run; a missed one only costs time: the next object comes. When the time is up the run
// ends: it counts the day's challenge if it is the day's first finished run, keeps the day's
// best, goes to the day's leaderboard, and the card after the run shows it. The run is
// PlayState::daily.
#pragma once

#include "gameplay/ModeRules.h"

namespace game
{

class DailyRules : public ModeRules
{
  public:
    DailyRules() : ModeRules(PlayMode::DailyChallenge) {}

    LevelTemplatePtr PickObject(PlayState& play) override;
    LossNext Lost(PlayState& play, bool videoReady) override;
    bool Timed() const override { return true; }
    void ModeEntered(PlayState& play) override;
    bool TimeIsUp(PlayState& play) override;
    void Swiping(PlayState& play) override;
    std::string Scored(PlayState& play, bool perfect) override;
    void RunEnded(PlayState& play) override;
    bool RunEndPending(const PlayState& play) const override;
    bool RunEndShowsLoss() const override { return false; }
    void RunOver(PlayState& play, LevelEvents& events) override;
};

} // namespace game
