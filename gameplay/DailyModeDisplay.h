// What the daily challenge shows over the play field, drawn from the run (PlayState::daily)
// every frame: the stars collected, the count-down, the tip before the first swipe and the
// time-up caption once the time has run out. The star count replays its appear effect on
// every new star. It shows in the daily challenge only, and steps aside while the card after
// a run is up.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace game
{

class DailyModeDisplay : public eng::Component
{
  public:
    // Authored references; all under m_holder.
    eng::Ref<eng::GameObject> m_holder;
    eng::Ref<eng::Text> m_starText; // the stars of the run
    eng::Ref<eng::Text> m_timeText; // "20:00"
    eng::Ref<eng::GameObject> m_tipText, m_timeUpText;

    static DailyModeDisplay* instance() { return fw::Game::FindCurrent<DailyModeDisplay>(); }
    bool Shown() const;

  protected:
    void Awake() override { fw::Game::Current().Put(this); }
    void OnDestroy() override { fw::Game::Leave(this); }
    void LateUpdate() override;

  private:
    int m_seenStars = -1;
};

} // namespace game
