/*
 * Turns the buttons of a card shown after a run into the way on. Enable changes the page and the
 * play state's card flag together, and both ways out close the card through it before they act.
 */
#include "screens/RunEndCard.h"

#include "gameplay/LevelCommands.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/SceneStarts.h"

namespace game
{

void RunEndCard::Enable(bool on)
{
    Page::Enable(on);
    SetCardShown(on);
}

void RunEndCard::Back()
{
    Enable(false);
    HomeManager::LoadScene();
}

void RunEndCard::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "HomeButton" || name == "BackButton")
        Back();
    else if (name == "ReplayButton")
    {
        Enable(false);
        // A run still waiting for its first swipe is left as it is: closing the card is enough to
        // play it.
        if (LevelCommands* level = LevelInPlay(); level && !NextRunWaits())
            level->Replay();
    }
}

} // namespace game
