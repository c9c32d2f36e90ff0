// What the endless run shows over the play field, drawn from the run (PlayState::fire) every
// frame: the score, the best before the first swipe or the streak of perfect cuts during the
// run, the tip, the time bar with its colour, the time left and the time-out caption, and the
// progress through the run's levels (4.2 points each). What changes every frame (the bar's end,
// the time left) is drawn so that a frame redraws only the part that changed. The bar's holder and the score replay
// their appear effect when the run says so (a tick, a start, a new score).
//
// It shows in the endless run only, and steps aside once the run is over and while the card
// after it is up.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace eng
{
class GameObject;
class Text;
class UiImage;
} // namespace eng

namespace fw
{
class SplitText;
}

namespace game
{

class FireModeDisplay : public eng::Component
{
  public:
    // The authored parts, all under holder.
    struct Parts
    {
        eng::GameObject* holder = nullptr;    // the whole display
        eng::GameObject* barHolder = nullptr; // the time bar; shown again on each tick
        // The bar's fill, the time left, in strips side by side: as the bar runs down only the
        // strip at its end changes.
        std::vector<eng::UiImage*> meterStrips;
        fw::SplitText* timeText = nullptr; // "06:30", a child text for each character
        eng::GameObject* timeOutText = nullptr;
        eng::Text* scoreText = nullptr;
        eng::Text* bestScoreText = nullptr; // "best 12" before the run, "Perfect x2" in a streak
        eng::GameObject* tipText = nullptr;
        eng::GameObject* levelProgress = nullptr;
        eng::UiImage* levelProgressMeter = nullptr;
        eng::Text* currentLevelText = nullptr;
        eng::Text* nextLevelText = nullptr;
    };
    void Assemble(const Parts& parts);

    // The display of the scene that is running, or null.
    static FireModeDisplay* Find() { return fw::Game::FindCurrent<FireModeDisplay>(); }
    // Whether it shows now.
    bool Shown() const;
    // The score as it reads now (null without a score text).
    const eng::Text* scoreText() const;
    // Steps aside for good: the display stops and its holder hides (a measurement of the play
    // field without it). False when it has no holder to hide.
    bool Retire();

  protected:
    void Awake() override { fw::Game::Current().Put(this); }
    void OnDestroy() override { fw::Game::Leave(this); }
    void LateUpdate() override;

  private:
    eng::Ref<eng::GameObject> m_holder;
    eng::Ref<eng::GameObject> m_barHolder;
    std::vector<eng::Ref<eng::UiImage>> m_meterStrips;
    eng::Ref<fw::SplitText> m_timeText;
    eng::Ref<eng::GameObject> m_timeOutText;
    eng::Ref<eng::Text> m_scoreText;
    eng::Ref<eng::Text> m_bestScoreText;
    eng::Ref<eng::GameObject> m_tipText;
    eng::Ref<eng::GameObject> m_levelProgress;
    eng::Ref<eng::UiImage> m_levelProgressMeter;
    eng::Ref<eng::Text> m_currentLevelText, m_nextLevelText;
    int m_seenRestarts = -1;
    int m_seenScore = -1;
};

} // namespace game
