// The level controller's end of an attempt: the win and its flow (result, stars, end-of-level
// page, unlocks, rating), the loss, and the end and revive of an endless run.
#include "gameplay/LevelController.h"

#include "framework/SoundPlayer.h"
#include "gameplay/CutPiece.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/LevelEvents.h"
#include "gameplay/ObjectHolder.h"
#include "gameplay/ResultPresentation.h"
#include "platform/haptics/Haptics.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"

namespace game
{

void LevelController::Win()
{
    m_step = LevelStep::Cutting;
    if (m_events)
        m_events->PlayEnded();
    StoredCounters::IncreasePlayGame();
    m_winSettling = true;
    m_nextAsked = false;
    StartCoroutine(OnWin());
    m_play->hintActive = false;
    m_play->lostInARow = 0;
    if (m_events)
        m_events->AttemptOver(true);
    if (m_play->tutorialStep != 0)
        if (ProgressStore* p = ProgressStore::Find())
            p->SetTutorialShown(m_play->tutorialStep, false); // written with the level's result
}

eng::Co LevelController::OnWin()
{
    eng::Ref<CuttableObject> obj = m_currObj;
    while (obj && !obj->IsCutFinished())
    {
        if (m_result)
            m_result->FollowPieces(*obj);
        co_await eng::NextFrame();
    }
    if (obj && obj->IsPerfectCut() && !Rules()->ShowsResult() && m_result)
        m_result->ShowWow(obj->transform()->position());
    co_await eng::Seconds(0.5f);
    if (m_result)
        m_result->ShowStarBar(false);
    if (!obj)
    {
        m_winSettling = false;
        co_return;
    }
    // Held across the waits: a mode chosen meanwhile does not change this level's rules.
    const std::shared_ptr<ModeRules> rules = Rules();
    if (!rules->ShowsResult())
    {
        const std::string gain = rules->Scored(*m_play, obj->IsPerfectCut());
        if (m_result && !gain.empty())
            m_result->ShowGain(gain, obj->transform()->position());
        if (m_holder1)
            m_holder1->MoveOut(0); // the next object comes once this one is out
        m_winSettling = false;
        co_return;
    }
    LevelResult result;
    obj->CopyTo(result.level);
    result.percentage = obj->GetCutPercentage();
    result.stars = GetStar(result.percentage);
    result.perfect = obj->IsPerfectCut();
    LevelCatalogue* levels = LevelCatalogue::Find();
    const bool blockWasFinished = levels && levels->IsBlockFinished(result.level.block, result.level.special);
    rules->RecordWin(result);
    const bool blockJustFinished =
        levels && !blockWasFinished && levels->IsBlockFinished(result.level.block, result.level.special);
    eng::Haptics::Vibrate();
    m_step = LevelStep::Result;
    if (m_result)
        m_result->ShowVerdict(result.stars, result.perfect);
    co_await eng::Seconds(0.5f);
    co_await eng::Seconds(m_result ? m_result->ShowStars(result.stars) : 0.5f * static_cast<float>(result.stars));
    const bool pageTookOver = m_events && m_events->OpenEndOfLevelPage(result);
    if (pageTookOver && m_result)
        m_result->HideLabels(); // the card covers the field's lower part, and a label under it
    while (pageTookOver && m_events && m_events->EndOfLevelPageHolds())
        co_await eng::NextFrame();
    if (blockJustFinished && m_events)
        m_events->BlockFinished(result);
    while (m_events && m_events->RewardPageHolds())
        co_await eng::NextFrame();
    co_await eng::Seconds(0.25f);
    rules->AfterWin();
    if (m_events)
        m_events->OfferRating();
    m_winSettling = false;
    if (!pageTookOver || m_nextAsked)
        Next(); // no end-of-level page, or its next button was pressed meanwhile
}

void LevelController::Lose()
{
    m_step = LevelStep::Cutting;
    ++m_play->lostInARow;
    if (m_events)
        m_events->AttemptOver(false);
    if (m_events)
        m_events->PlayEnded();
    StartCoroutine(OnLose());
}

eng::Co LevelController::OnLose()
{
    eng::Ref<CuttableObject> obj = m_currObj;
    if (obj && obj->piece(0) && obj->piece(1))
        while (obj && !obj->IsCutFinished())
        {
            if (m_result)
                m_result->FollowPieces(*obj);
            co_await eng::NextFrame();
        }
    const std::shared_ptr<ModeRules> rules = Rules();
    switch (rules->Lost(*m_play, m_events && m_events->VideoReady()))
    {
    case LossNext::Nothing:
        co_return;
    case LossNext::EndRun:
        EndFireRun();
        co_return;
    case LossNext::OfferRevive:
        co_await eng::Seconds(FireRun::REVIVE_OFFER_DELAY);
        if (m_events)
            m_events->OfferRevive();
        while (m_events && m_events->RevivePanelHolds())
            co_await eng::NextFrame();
        // With its video started the video decides (Revive or FireModeLose); without, the run
        // is over.
        if (!m_play->fire.reviveUsed)
            EndFireRun();
        co_return;
    case LossNext::NextObject:
        co_await eng::Seconds(0.5f);
        if (m_holder1)
            m_holder1->MoveOut(0); // the next object comes once this one is out
        co_return;
    case LossNext::Restart:
        break;
    }
    co_await eng::Seconds(0.5f);
    co_await ShowLoss();
    Replay();
}

eng::Co LevelController::ShowLoss()
{
    if (m_result)
    {
        m_result->ShowStarBar(false);
        m_result->ShowVerdict(0, false);
    }
    else
        fw::SoundPlayer::Play("LevelFail", 1);
    m_step = LevelStep::Result;
    co_await eng::Seconds(0.5f);
    if (m_result)
        m_result->ShowStars(0);
    co_await eng::Seconds(0.15f);
    StoredCounters::IncreasePlayGame();
    co_await eng::Seconds(0.75f);
}

void LevelController::EndFireRun()
{
    if (!Rules()->RunEndPending(*m_play))
        return; // no run waits for its end
    Rules()->RunEnded(*m_play);
    StartCoroutine(OnEndFireRun());
}

eng::Co LevelController::OnEndFireRun()
{
    // Held across the waits: the card is the ended run's.
    const std::shared_ptr<ModeRules> rules = Rules();
    if (rules->RunEndShowsLoss())
        co_await ShowLoss();
    else
    {
        m_step = LevelStep::Result;
        co_await eng::Seconds(1.4f);
        StoredCounters::IncreasePlayGame();
    }
    rules->ModeEntered(*m_play);
    Replay(); // a new run, waiting for its first swipe
    if (m_events)
        rules->RunOver(*m_play, *m_events);
}

void LevelController::Revive()
{
    if (!Rules()->Timed() || m_play->fire.phase != FirePhase::Lost)
        return; // nothing to revive
    fw::SoundPlayer::Play("Revive", 1);
    RenewObj();
    Rules()->ObjectRenewed(*m_play, true);
}

} // namespace game
