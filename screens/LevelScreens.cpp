/*
 * Answers the level controller's events by driving the scene's pages, and sends rewarded-video
 * outcomes back to the level. While enabled, the component is registered with both the level and
 * the video flow; OnDisable undoes both. Pages are looked up at the moment of an event and not
 * kept, so a scene may leave a page out and the event has to cope without it. Only the last level
 * result is stored here.
 */
#include "screens/LevelScreens.h"

#include "framework/Helpers.h"
#include "framework/RewardedVideoHandler.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/HintButtonIcon.h"
#include "gameplay/PlayState.h"
#include "gameplay/RewardedVideoFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "screens/DailyChallengeEndPage.h"
#include "screens/DailyRewardPage.h"
#include "screens/EndOfLevelPage.h"
#include "screens/FireModeEndPage.h"
#include "screens/HudPage.h"
#include "screens/PageHandler.h"
#include "screens/RatePromptPage.h"
#include "screens/RevivePanel.h"
#include "screens/SceneStarts.h"

namespace game
{

namespace
{
// Null when there is no manager or it is of another type, so callers must check.
RewardedVideoFlow* Videos() { return dynamic_cast<RewardedVideoFlow*>(fw::GameManager::Find()); }
} // namespace

void LevelScreens::OnEnable()
{
    if (LevelCommands* level = Level())
        level->SetEvents(this);
    RewardedVideoFlow* v = Videos();
    if (!v)
        return;
    // The callbacks may run long after this call, so they hold a checked reference rather than a
    // bare this, and ask Level() again each time. If either object is gone, the outcome is
    // dropped.
    eng::Ref<LevelScreens> self(this);
    auto revealHint = [self]
    {
        if (LevelCommands* level = self ? self->Level() : nullptr)
            level->ShowHint();
    };
    // An unearned hint changes nothing, hence no handler; an unearned revive, set below, has to
    // end the fire run.
    v->SetReward(RewardedVideoFlow::HINT, {.earned = revealHint, .notEarned = nullptr});
    auto revive = [self]
    {
        if (LevelCommands* level = self ? self->Level() : nullptr)
            level->Revive();
    };
    auto endRun = [self]
    {
        if (LevelCommands* level = self ? self->Level() : nullptr)
            level->EndFireRun();
    };
    v->SetReward(RewardedVideoFlow::REVIVE, {.earned = revive, .notEarned = endRun});
}

// Mirrors OnEnable; passing itself tells the level whose registration to release.
void LevelScreens::OnDisable()
{
    if (RewardedVideoFlow* v = Videos())
    {
        v->ClearReward(RewardedVideoFlow::HINT);
        v->ClearReward(RewardedVideoFlow::REVIVE);
    }
    if (LevelCommands* level = Level())
        level->ReleaseEvents(*this);
}

void LevelScreens::ShowHintButton(bool shown)
{
    PageHandler* h = PageHandler::Find();
    if (!h)
        return;
    // The holder sits somewhere below the page handler's object, so the search goes down the tree
    // by name.
    if (auto* holder = fw::Helpers::FindChildRecursive<eng::Transform>(*h->gameObject(), HintButtonIcon::kHolderName))
        holder->gameObject()->SetActive(shown);
}

void LevelScreens::PlayStarted()
{
    PageHandler* h = PageHandler::Find();
    if (!h)
        return;
    // Hiding comes first, as it would otherwise take the HUD away again.
    h->HideAllMenus();
    if (h->GetMenu<HudPage>())
        h->Enable(typeid(HudPage), true);
}

void LevelScreens::PlayEnded()
{
    if (PageHandler* h = PageHandler::Find())
        if (HudPage* hud = h->GetMenu<HudPage>())
        {
            hud->Enable(false);
            hud->Show(false);
        }
}

void LevelScreens::ObjectPlaced(const CuttableObject& obj)
{
    // A level that is gone counts as showing no hint, so the button is offered.
    const LevelCommands* served = Level();
    ShowHintButton(!(served && served->HintShowing()));
    if (PageHandler* h = PageHandler::Find())
        if (EndOfLevelPage* page = h->GetMenu<EndOfLevelPage>())
        {
            LevelId level;
            obj.CopyTo(level);
            page->UpdateBlockInfo(level);
        }
}

void LevelScreens::HintShown() { ShowHintButton(false); }

void LevelScreens::AttemptOver(bool) { ShowHintButton(false); }

bool LevelScreens::OpenEndOfLevelPage(const LevelResult& result)
{
    // Stored before the page is opened, so lastResult() already holds this attempt when the page
    // reads it. It is kept even when false tells the caller there is no page.
    m_lastResult = result;
    PageHandler* h = PageHandler::Find();
    if (!h || !h->GetMenu<EndOfLevelPage>())
        return false;
    h->GotoMenu<EndOfLevelPage>();
    return true;
}

bool LevelScreens::EndOfLevelPageHolds() const
{
    PageHandler* h = PageHandler::Find();
    const EndOfLevelPage* page = h ? h->GetMenu<EndOfLevelPage>() : nullptr;
    // A page left early (the level list while the meter fills) holds nothing.
    return page && page->IsEnabled() && !page->IsFinished();
}

// The list opens only if its type was authored and the page handler has such a page.
void LevelScreens::OpenLevelList()
{
    PageHandler* h = PageHandler::Find();
    if (h && m_levelListPage && h->GetMenu(*m_levelListPage))
        h->GotoMenu(*m_levelListPage);
    else
    {
        // No level list in this game: the way out is home, and the next play starts with the
        // level, not with a list to open.
        PlayState::Get().justFinishedLastLevel = -1;
        HomeManager::LoadScene();
    }
}

void LevelScreens::BlockFinished(const LevelResult&)
{
    // Raised once the end-of-level page's fill is done (or the page was left): the block's
    // reward page with one free hint.
    if (DailyRewardPage* r = DailyRewardPage::Find())
        r->FreeHint(false);
}

bool LevelScreens::RewardPageHolds() const { return DailyRewardPage::Find() && DailyRewardPage::Find()->IsEnabled(); }

void LevelScreens::OfferRating() { RatePromptPage::ShowRatePopup(); }

void LevelScreens::ShowText(const std::string& text)
{
    // Every message the player sees also goes to the log, so a bug report carries it.
    eng::Log("message: " + text);
    // Calling an empty std::function throws, so the channel is tested first.
    if (RewardedVideoFlow* v = Videos(); v && v->m_showText)
        v->m_showText(text); // the game's message channel
}

bool LevelScreens::VideoOnScreen() const { return fw::GameManager::Find() && fw::GameManager::Find()->IsShowingAds(); }

// No handler counts as not ready.
bool LevelScreens::VideoReady() const
{
    const fw::RewardedVideoHandler* h = fw::RewardedVideoHandler::Find();
    return h && h->IsRewardBasedVideoLoaded();
}

// A missing panel makes this do nothing, and RevivePanelHolds then answers false, so a caller
// waiting on it is not held up.
void LevelScreens::OfferRevive()
{
    if (RevivePanel* panel = PageHandler::Find() ? PageHandler::Find()->GetMenu<RevivePanel>() : nullptr)
        panel->Open();
}

bool LevelScreens::RevivePanelHolds() const
{
    const RevivePanel* panel = PageHandler::Find() ? PageHandler::Find()->GetMenu<RevivePanel>() : nullptr;
    return panel && panel->IsEnabled();
}

void LevelScreens::FireRunOver(int score, int best, bool newBest)
{
    if (FireModeEndPage* page = PageHandler::Find() ? PageHandler::Find()->GetMenu<FireModeEndPage>() : nullptr)
        page->ShowResult(score, best, newBest);
}

void LevelScreens::DailyRunOver(const DailyRunResult& result)
{
    if (auto* page = PageHandler::Find() ? PageHandler::Find()->GetMenu<DailyChallengeEndPage>() : nullptr)
        page->ShowResult(result);
}

bool LevelScreens::ModalPageOpen() const { return PageHandler::Find() && PageHandler::Find()->HaveModalNode(); }

} // namespace game
