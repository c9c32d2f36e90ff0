#include "screens/SceneStarts.h"

#include "framework/ScreenFader.h"
#include "framework/TextCatalog.h"
#include "platform/core/Time.h"
#include "progress/GameClock.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/DailyRewardPage.h"
#include "screens/GameLoader.h"
#include "screens/HomePage.h"
#include "screens/LevelListPage.h"
#include "screens/PageHandler.h"
#include "screens/TextPopupPage.h"

namespace game
{

namespace
{
void FadeIn()
{
    if (fw::ScreenFader* f = fw::ScreenFader::Find())
        f->FadeIn(1);
}
} // namespace

void HomeManager::LoadScene()
{
    if (PageHandler* h = PageHandler::Find())
        h->HideAllMenus();
    if (fw::ScreenFader* f = fw::ScreenFader::Find())
        f->LoadSceneAsync("HomeScene", 1.5f);
}

void HomeManager::Start()
{
    if (PageHandler* h = PageHandler::Find())
    {
        h->HideAllMenus();
        h->GotoMenu<HomePage>();
    }
    FadeIn();
    m_day = GameClock::TodayText();
    DailyRewardPage::OfferDailyReward();
    StartCoroutine(Announce());
}

void HomeManager::Update()
{
    // A new day while the game stays open on the home screen brings that day's reward too.
    m_dayCheck += eng::Time::unscaledDeltaTime();
    if (m_dayCheck < 1)
        return;
    m_dayCheck = 0;
    const std::string today = GameClock::TodayText();
    if (today == m_day)
        return;
    m_day = today;
    PageHandler* h = PageHandler::Find();
    if (h && h->IsCurrMenu(typeid(HomePage)))
        DailyRewardPage::OfferDailyReward();
}

eng::Co HomeManager::Announce()
{
    while (DailyRewardPage::Find() && DailyRewardPage::Find()->IsEnabled())
        co_await eng::NextFrame();
    ProgressStore& store = ProgressStore::Get();
    const LevelCatalogue* cat = GameLoader::Catalogue();
    if (store.IsFireModeUnlocked())
    {
        if (LevelCatalogue::HasNewSpecialUnlock())
        {
            TextPopupPage::Show(fw::Tr("LIST_NEW_SPECIAL"), true);
            LevelCatalogue::ClearNewSpecialUnlock();
        }
    }
    else if (cat && cat->CanUnlockFireMode())
    {
        store.SetFireModeScore(0); // opens the endless challenge, and saves
        TextPopupPage::Show(fw::Tr("ENDLESS_UNLOCKED"), true);
    }
    // What was announced shows on the home page at once (the endless button's padlock goes),
    // not only on the next visit.
    if (PageHandler* h = PageHandler::Find())
        if (HomePage* home = h->GetMenu<HomePage>())
            home->Refresh();
}

void IngameSceneStart::Awake()
{
    // Before the level starts: it brings up its own pages (the HUD) when play begins.
    if (PageHandler* h = PageHandler::Find())
        h->HideAllMenus();
}

void IngameSceneStart::Start() { FadeIn(); }

void SelectLevelManager::LoadScene()
{
    if (fw::ScreenFader* f = fw::ScreenFader::Find())
        f->LoadScene("SelectLevelScene", 2);
}

void SelectLevelManager::Start()
{
    if (PageHandler* h = PageHandler::Find())
    {
        h->HideAllMenus();
        h->GotoMenu<LevelListPage>();
    }
    FadeIn();
}

} // namespace game
