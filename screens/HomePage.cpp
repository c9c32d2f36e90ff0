/*
 * Shows the player's progress on the home screen and turns its buttons into ways into the game.
 * Refresh runs when the page is enabled and fills the texts, icons and picture from the progress
 * store, the daily challenge and the catalogue. The buttons that start a run set PlayState's mode
 * before LoadIngameScene begins the change of scene, or hand over to the level already in play.
 * FireModeOpen guards both endless buttons and sends the player to the lock popup while the mode
 * is closed.
 */
#include "screens/HomePage.h"

#include "framework/LocalizedText.h"
#include "framework/ScreenFader.h"
#include "framework/TextCatalog.h"
#include "gameplay/DailyTexts.h"
#include "gameplay/LevelCommands.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/DailyChallenge.h"
#include "progress/GameClock.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/FireModeLockPage.h"
#include "screens/GameLoader.h"
#include "screens/LevelListPage.h"
#include "screens/MessageBoxPage.h"
#include "screens/PageHandler.h"
#include "screens/SettingsPage.h"
#include "screens/StoreButton.h"
#include "screens/TextPopupPage.h"
#include "services/GamesService.h"

namespace game
{

void HomePage::OnEnable() { Refresh(); }

void HomePage::Refresh()
{
    // The page fills even without a store: the lock shows, the best score is hidden, the level
    // reads 1 and the star and crown totals read 0.
    ProgressStore* store = ProgressStore::Find();
    const bool haveNew = store && store->HaveNew();
    if (eng::GameObject* icon = m_parts.newIcon.Get())
        icon->SetActive(haveNew);
    if (eng::GameObject* lock = m_parts.endlessLock.Get())
        lock->SetActive(!FireModeOpen());
    if (eng::Text* t = m_parts.bestText.Get())
    {
        // The -1 for a missing store and a stored best of 0 both fail the test below, so the line
        // appears once there is a score to show.
        const int best = store ? store->GetBestFireModeScore() : -1;
        if (best > 0)
            fw::SetLocalized(t, "HOME_BEST", {std::to_string(best)});
        else
            fw::SetVerbatim(t, "");
        t->gameObject()->SetActive(best > 0);
    }
    RefreshDaily();
    // The store counts levels from 0 and the screen from 1: a last level of 0 is shown as 1.
    const int last = store ? store->GetLastLevel() : 0;
    if (eng::Text* t = m_parts.levelText.Get())
        fw::SetLocalized(t, "HOME_LEVEL", {std::to_string(last + 1)});
    if (eng::Text* t = m_parts.starText.Get())
        t->SetText(std::to_string(store ? store->GetTotalStar() : 0));
    if (eng::Text* t = m_parts.crownText.Get())
        t->SetText(std::to_string(store ? store->GetTotalKing() : 0));
    if (eng::UiImage* img = m_parts.picture.Get())
    {
        const LevelCatalogue* cat = GameLoader::Catalogue();
        const LevelEntry* e = cat ? cat->GetObj(last) : nullptr;
        // The sprite is null without a catalogue, an entry for the level or a picture function;
        // the image is then disabled instead of being drawn without a picture.
        img->sprite = e && m_parts.levelPicture ? m_parts.levelPicture(*e) : nullptr;
        img->SetEnabled(img->sprite != nullptr);
    }
}

void HomePage::RefreshDaily()
{
    const DailyChallenge::Standing today = DailyChallenge::StandingOn(GameClock::TodayText());
    // The two marks are opposites, so setting both on each refresh keeps exactly one of them up
    // when the day's challenge gets done.
    if (eng::GameObject* g = m_parts.dailyNew.Get())
        g->SetActive(!today.done);
    if (eng::GameObject* g = m_parts.dailyDone.Get())
        g->SetActive(today.done);
    if (eng::Text* t = m_parts.dailyStreakText.Get())
    {
        if (today.streak > 0)
            fw::SetLocalizedPlural(t, DailyTexts::kStreak, today.streak);
        else
            fw::SetVerbatim(t, "");
        t->gameObject()->SetActive(today.streak > 0);
    }
    // The label gives way to the streak text by moving to kDailyLabelY; with no streak it returns
    // to 0, so repeated refreshes don't add up.
    if (eng::RectTransform* label = m_parts.dailyLabel.Get())
        label->SetAnchoredPosition({label->anchoredPosition().x, today.streak > 0 ? kDailyLabelY : 0.0f});
}

void HomePage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    PageHandler* handler = PageHandler::Find();
    if (name == "PlayLevelButton")
        PlayLastLevel();
    else if (name == "LevelButton")
    {
        if (handler)
            handler->GotoMenu<LevelListPage>();
    }
    else if (name == "PlayEndlessButton")
    {
        if (!FireModeOpen())
            return ShowFireModeLock();
        // Unlike "FireModeButton" below, this loads the in-game scene even when a level is in
        // play.
        PlayState::Get().mode = PlayMode::FireMode;
        LoadIngameScene();
    }
    else if (name == "FireModeButton")
    {
        if (!FireModeOpen())
            return ShowFireModeLock();
        // The running level turns into the endless run; without one, the in-game scene opens in it.
        if (LevelCommands* level = LevelInPlay())
        {
            if (handler)
                handler->HideAllMenus();
            // The run starts within the scene that is already loaded, so this path sets no mode
            // here and skips LoadIngameScene.
            level->StartFireMode();
            return;
        }
        PlayState::Get().mode = PlayMode::FireMode;
        LoadIngameScene();
    }
    else if (name == "LevelModeButton")
    {
        // Acts on a level in play; with none there is nothing to switch back.
        if (LevelCommands* level = LevelInPlay())
            level->StartLevelMode();
    }
    else if (name == "SettingsButton")
    {
        if (handler)
            handler->Enable(typeid(SettingsPage), true);
    }
    else if (name == "RateButton")
    {
        OpenStorePageOrSaySo();
    }
    else if (name == "LeaderboardButton")
    {
        GamesService::Get().ShowLeaderboardUI();
    }
    else if (name == "DailyChallengeButton")
    {
        // Today's run, in the in-game scene.
        PlayState::Get().mode = PlayMode::DailyChallenge;
        LoadIngameScene();
    }
}

void HomePage::AskToLeave()
{
    // The answer that leaves is not the backdrop's: a stray tap keeps the player in the game.
    MessageBoxPage::Show(fw::Tr("LEAVE_TITLE"), fw::Tr("LEAVE_MESSAGE"), MessageResult::INVALID, MessageResult::QUIT,
                         MessageResult::CANCEL, this, "leave");
}

// Takes the answer to the box from AskToLeave. Both the id and the result have to match: a CANCEL
// or INVALID answer, or one for another box, keeps the game running.
void HomePage::OnMessageReceiver(MessageResult result, const std::string& id)
{
    if (id == "leave" && result == MessageResult::QUIT)
        eng::RenderDevice::Get().RequestQuit();
}

// Without a store the mode counts as closed, so the buttons lead to the lock popup rather than
// into a run.
bool HomePage::FireModeOpen()
{
    const ProgressStore* store = ProgressStore::Find();
    return store && store->IsFireModeUnlocked();
}

void HomePage::ShowFireModeLock()
{
    // The lock popup shows how far the stars have come; without it, the condition in a line.
    if (FireModeLockPage* lock = FireModeLockPage::Find())
    {
        lock->ShowFireModeUnlock();
        // The popup stays closed when it finds no catalogue or a condition that is already met.
        // The line of text below is then the fallback, and it too needs a catalogue and a
        // description to show.
        if (lock->IsEnabled())
            return;
    }
    if (const LevelCatalogue* cat = GameLoader::Catalogue())
        if (auto text = cat->Lists().fireModeCondition.GetFullDesc(false))
            TextPopupPage::Show(*text, true);
}

void HomePage::PlayLastLevel()
{
    const LevelCatalogue* cat = GameLoader::Catalogue();
    // Without a catalogue the levels count as unfinished, and play goes on to the last level.
    if (cat && cat->IsAllLevelsFinished())
    {
        // Every level is won: the level list is where the player picks one to replay.
        if (PageHandler* h = PageHandler::Find())
            h->GotoMenu<LevelListPage>();
        return;
    }
    const int last = ProgressStore::Get().GetLastLevel();
    PlayState::Get().mode = PlayMode::ClassicMode;
    // Integer division finds the block: if kLevelsPerBlock were 20, level 45 would lie in block 2.
    // The choice is made before the load, as the mode is, so both are in place when the scene
    // changes.
    ChooseLevelToPlay({last / kLevelsPerBlock, last, false});
    LoadIngameScene();
}

// The last step of the paths that change scene. Callers set PlayState's mode first, because the
// menus close and the load is requested right here.
void HomePage::LoadIngameScene()
{
    if (PageHandler* h = PageHandler::Find())
        h->HideAllMenus();
    if (fw::ScreenFader* f = fw::ScreenFader::Find())
        f->LoadSceneAsync("IngameScene", 1.5f);
}

} // namespace game
