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
    // The authored parts, all under holder.
    struct Parts
    {
        eng::GameObject* holder = nullptr;
        eng::Text* starText = nullptr; // the stars of the run
        eng::Text* timeText = nullptr; // "20:00"
        eng::GameObject* tipText = nullptr;
        eng::GameObject* timeUpText = nullptr;
    };
    void Assemble(const Parts& parts);

    static DailyModeDisplay* Find() { return fw::Game::FindCurrent<DailyModeDisplay>(); }
    bool Shown() const;
    // What it reads now (null without the text).
    const eng::Text* starText() const;
    const eng::Text* timeText() const;
    // The tip before the first swipe and the time-up caption.
    eng::GameObject* tipText() const;
    eng::GameObject* timeUpText() const;

  protected:
    void Awake() override { fw::Game::Current().Put(this); }
    void OnDestroy() override { fw::Game::Leave(this); }
    void LateUpdate() override;

  private:
    eng::Ref<eng::GameObject> m_holder;
    eng::Ref<eng::Text> m_starText;
    eng::Ref<eng::Text> m_timeText;
    eng::Ref<eng::GameObject> m_tipText, m_timeUpText;
    int m_seenStars = -1;
};

} // namespace game
