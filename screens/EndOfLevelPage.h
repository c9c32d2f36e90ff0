// The end-of-level page, opened when a won level's stars are on screen. It shows the block's
// title and, when this win adds to the block's progress, the block's meter filling up; then
// it offers "NextButton", "ReplayButton" and "BackButton" (the level list). After the final
// level of the game a finish notice covers the next and replay buttons until "GotItButton".
//
// The level's flow waits until the progress step is done (IsFinished) before it goes on: a win
// that finishes its block then opens the block's reward.
#pragma once

#include "platform/core/Object.h"
#include "progress/LevelId.h"
#include "screens/Page.h"

#include <string>
#include <utility>
#include <vector>

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace fw
{
class UiMotion;
} // namespace fw

namespace game
{

class BlockProgressInfo;
class MenuIconBehaviour;

class EndOfLevelPage : public Page
{
  public:
    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<BlockProgressInfo> blockInfo;
        eng::Ref<eng::Text> blockTitleText;
        eng::Ref<fw::UiMotion> replayButtonMotion, nextButtonMotion;
        eng::Ref<eng::GameObject> finishPopup;           // the final level of the game is won
        eng::Ref<MenuIconBehaviour> backButtonBehaviour; // wiggles the menu button
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }

    // A level has been placed: the progress panel shows at the end only when a win of this
    // level adds progress (it has no star yet), at the block's present state.
    void UpdateBlockInfo(const LevelId& level);
    bool IsFinished() const { return m_progressDone; }
    bool FinishNoticeShown() const;
    bool ProgressShown() const;
    // Whether the next and replay buttons are offered now.
    bool ButtonsOffered() const;
    const LevelId& level() const { return m_level; }
    // The buttons offered now, by name.
    std::vector<std::string> ShownButtons() const;
    std::string TitleText() const;
    std::string ProgressText() const;
    float ProgressFill() const;

    void OnButtonClicked(eng::Button* button) override;
    // "BackButton": to the level list, even while the meter fills.
    void Back();

  protected:
    void OnLanguageChanged() override;
    void OnEnable() override;
    void Update() override;

  private:
    // The progress step is over: the finish notice after the final level.
    void EndProgressStep(bool showFinishNotice);

    Parts m_parts;
    bool m_progressDone = true; // the progress step is done
    LevelId m_level;
};

} // namespace game
