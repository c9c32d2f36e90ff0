#include "screens/BackToHomePage.h"

#include "gameplay/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/SceneStarts.h"

namespace game
{

void BackToHomePage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button || button->gameObject()->name() != "HomeButton")
        return;
    if (LevelController* level = LevelController::I())
        level->ResetDrawLine();
    PlayState::Current().hintActive = false;
    HomeManager::LoadScene();
}

} // namespace game
