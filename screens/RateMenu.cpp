/*
 * Closes the rating menu from its buttons or the back key and opens the store page from its rate
 * button. Presses are told apart by the button object's name; an unknown name does nothing beyond
 * the base page's handling.
 */
#include "screens/RateMenu.h"

#include "framework/GameContext.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/PageHandler.h"
#include "screens/StoreButton.h"

namespace game
{

void RateMenu::Awake()
{
    fw::Game::Current().Put(this);
    Page::Awake();
}

void RateMenu::OnDestroy() { fw::Game::Leave(this); }

void RateMenu::Back()
{
    if (!IsEnabled())
        return;
    // The back key does not pass through OnButtonClicked, so the click is made here.
    PageHandler::ButtonClicked();
    Enable(false);
}

void RateMenu::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button); // the click sound
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "MainMenuButton" || name == "BackButton" || name == "DarkPanel")
        Enable(false);
    else if (name == "RateButton")
    {
        Enable(false);
        OpenStorePageOrSaySo();
    }
}

} // namespace game
