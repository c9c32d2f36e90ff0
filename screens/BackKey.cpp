#include "screens/BackKey.h"

#include "framework/GameManager.h"
#include "platform/input/Input.h"
#include "screens/DailyChallengeEndPage.h"
#include "screens/DailyRewardPage.h"
#include "screens/EndOfLevelPage.h"
#include "screens/FireModeEndPage.h"
#include "screens/FireModeLockPage.h"
#include "screens/HomePage.h"
#include "screens/HudPage.h"
#include "screens/LeaderboardPage.h"
#include "screens/LevelListPage.h"
#include "screens/MessageBoxPage.h"
#include "screens/PageHandler.h"
#include "screens/RateMenu.h"
#include "screens/RatePromptPage.h"
#include "screens/RevivePanel.h"
#include "screens/SettingsPage.h"
#include "screens/TextPopupPage.h"

namespace game
{

void BackKey::Update()
{
    if (eng::Input::backKeyPressed())
        Press();
}

void BackKey::Press()
{
    PageHandler* h = PageHandler::Find();
    if (!h)
        return;
    auto closeIfUp = [h](const std::type_info& page)
    {
        if (!h->IsMenuEnabled(page))
            return false;
        PageHandler::ButtonClicked();
        h->Enable(page, false);
        return true;
    };
    // A rewarded video on screen owns the key: its page takes it as its close button (the video
    // ends early, without the reward); nothing under the video hears it.
    if (fw::GameManager::Find() && fw::GameManager::Find()->IsShowingAds())
        return;
    // A sticky message is drawn over everything, a box opened now would be under it: the key
    // lets it go, as a tap does.
    if (TextPopupPage* t = TextPopupPage::Find(); t && t->Sticky())
        return t->LetGo();
    if (RateMenu* m = RateMenu::Find(); m && m->IsEnabled())
        return m->Back();
    if (MessageBoxPage* m = MessageBoxPage::Find(); m && m->IsEnabled())
        return m->Back();
    // The rating prompt: the key declines, as "NOT REALLY" does.
    if (RatePromptPage* r = RatePromptPage::Find(); r && r->IsEnabled())
    {
        PageHandler::ButtonClicked();
        return r->Decline();
    }
    // The gift waits to be collected: the key leaves it on screen.
    if (DailyRewardPage::Find() && DailyRewardPage::Find()->IsEnabled())
        return;
    if (closeIfUp(typeid(SettingsPage)) || closeIfUp(typeid(FireModeLockPage)))
        return;
    if (auto* list = h->GetMenu<LevelListPage>(); list && list->IsEnabled() && h->GetCurrMenu() == list)
    {
        PageHandler::ButtonClicked();
        return list->Back();
    }
    if (auto* board = h->GetMenu<LeaderboardPage>(); board && board->IsEnabled() && h->GetCurrMenu() == board)
    {
        PageHandler::ButtonClicked();
        return board->Back();
    }
    if (auto* home = h->GetMenu<HomePage>(); home && home->IsEnabled() && h->GetCurrMenu() == home)
        return home->AskToLeave();
    // The endless run's revive offer: the key says no, as a press beside its button does; the
    // card after a run: home, as its home button goes.
    if (auto* revive = h->GetMenu<RevivePanel>(); revive && revive->IsEnabled())
    {
        PageHandler::ButtonClicked();
        return revive->OnExitClicked();
    }
    if (auto* card = h->GetMenu<FireModeEndPage>(); card && card->IsEnabled())
    {
        PageHandler::ButtonClicked();
        return card->Back();
    }
    if (auto* card = h->GetMenu<DailyChallengeEndPage>(); card && card->IsEnabled())
    {
        PageHandler::ButtonClicked();
        return card->Back();
    }
    // In a level: the HUD's way out; after a win: the end-of-level page's back button.
    if (auto* hud = h->GetMenu<HudPage>(); hud && hud->IsEnabled())
    {
        PageHandler::ButtonClicked();
        return hud->Leave();
    }
    if (auto* end = h->GetMenu<EndOfLevelPage>(); end && end->IsEnabled() && h->GetCurrMenu() == end)
    {
        PageHandler::ButtonClicked();
        end->Back();
    }
}

} // namespace game
