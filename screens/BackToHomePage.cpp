/*
 * Handles the presses of two buttons, told apart by object name: the hint button's press is passed
 * on with the current level, and the home button clears the play in progress before loading the
 * home scene.
 */
#include "screens/BackToHomePage.h"

#include "gameplay/HintButtonIcon.h"
#include "gameplay/HintFlow.h"
#include "gameplay/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/SceneStarts.h"

namespace game
{

void BackToHomePage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == HintButtonIcon::kButtonName)
    {
        OnHintButtonClicked(LevelController::I());
        return;
    }
    if (name != "HomeButton")
        return;
    if (LevelController* level = LevelController::I())
        level->ResetDrawLine();
    // These values are not held by this page, so they are cleared before leaving.
    PlayState::Current().hintActive = false;
    PlayState::Current().lostInARow = 0;
    HomeManager::LoadScene();
}

} // namespace game
