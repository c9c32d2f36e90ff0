// The in-game scene's screens as the level controller sees them (LevelEvents): the pages of
// the page handler, the rewarded-video manager and the text popup. It also connects the
// rewarded-video manager's outcomes to the level: a hint video reveals the hint line.
//
// The HUD and the end-of-level page are found in the page handler by their types; the level
// list is authored by type. Adding a page: author its type here or implement its event below;
// the level controller does not change.
#pragma once

#include "gameplay/LevelCommands.h"
#include "gameplay/LevelEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace game
{

class LevelScreens : public eng::Component, public LevelEvents
{
  public:
    // Authored: the level controller it serves (which is handed this object with
    // LevelCommands::SetEvents while it is enabled).
    template <class Level>
    requires std::is_base_of_v<eng::Component, Level> && std::is_base_of_v<LevelCommands, Level>
    void Serve(Level* level)
    {
        m_levelObject = level;
        m_level = level;
    }
    // Authored: the level list's page type (none: the player goes home instead).
    const std::type_info* m_levelListPage = nullptr;
    // Shows a message in the text popup; without one it goes to the game's message channel (the
    // rewarded-video flow's), and without that to the log.
    std::function<void(const std::string&)> m_showText;

    // The HUD comes with play and goes when a cut ends the level.
    void PlayStarted() override;
    void PlayEnded() override;
    // The hint button (the holder "HintHolder" on the HUD) is offered on each new object while
    // no hint shows, and steps aside once the hint shows or the attempt is over. The
    // end-of-level page learns whether a win of the new object adds progress.
    void ObjectPlaced(const CuttableObject& obj) override;
    void HintShown() override;
    void AttemptOver(bool won) override;
    bool OpenEndOfLevelPage(const LevelResult& result) override;
    bool EndOfLevelPageHolds() const override;
    void OpenLevelList() override;
    void BlockFinished(const LevelResult& result) override;
    bool RewardPageHolds() const override;
    void OfferRating() override;
    void ShowText(const std::string& text) override;
    bool VideoOnScreen() const override;
    bool ModalPageOpen() const override;
    // The endless run: the revive panel and the card after a run (found in the page handler
    // by type).
    bool VideoReady() const override;
    void OfferRevive() override;
    bool RevivePanelHolds() const override;
    void FireRunOver(int score, int best, bool newBest) override;
    // The daily challenge: the card after a run.
    void DailyRunOver(const DailyRunResult& result) override;

    // The result the end-of-level page shows.
    const LevelResult& lastResult() const { return m_lastResult; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    static void ShowHintButton(bool shown);
    // The level it serves, while that is still there.
    LevelCommands* Level() const { return m_levelObject ? m_level : nullptr; }

    eng::Ref<eng::Component> m_levelObject; // tells whether m_level is still there
    LevelCommands* m_level = nullptr;
    LevelResult m_lastResult;
};

} // namespace game
