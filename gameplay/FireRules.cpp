/*
 * Runs the endless mode by passing each event of play on to the run and its time bar in PlayState,
 * and turning the run's answers into what the mode interface expects. RunEnded stores the final
 * score and whether it is a new best, and RunOver reports them, so RunEnded has to come first.
 */
#include "gameplay/FireRules.h"

#include "gameplay/LevelEvents.h"
#include "gameplay/PlayState.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"

namespace game
{

LevelTemplatePtr FireRules::PickObject(PlayState& play)
{
    LevelCatalogue* cat = LevelCatalogue::Find();
    if (!cat)
        return nullptr;
    // The played ids go in by reference, so the draw can update the run's own list.
    return cat->GetTemplate(cat->GetRandomFireModeObj(play.fire.played(), play.fire.GetScore()));
}

LossNext FireRules::Lost(PlayState& play, bool videoReady)
{
    return play.fire.OnGameEnd(videoReady) == FireLoss::OfferRevive ? LossNext::OfferRevive : LossNext::EndRun;
}

void FireRules::ModeEntered(PlayState& play) { play.fire.ResetMe(); }

bool FireRules::TimeIsUp(PlayState& play)
{
    // This query also drives the bar: without the call here the time would not be updated before
    // it is tested.
    play.fire.timeBar.OnUpdate();
    return play.fire.timeBar.IsFinished();
}

void FireRules::Swiping(PlayState& play)
{
    if (!play.fire.timeBar.countDown().IsStarted())
        play.fire.OnStart(); // the run's clock starts with its first swipe
}

std::string FireRules::Scored(PlayState& play, bool perfect)
{
    const FireGain gain = play.fire.IncreaseScore(perfect);
    // The factor is copied to the play state as well as kept in the run.
    play.extraSpeedFactor = gain.speedFactor;
    return gain.pointsText;
}

void FireRules::ObjectRenewed(PlayState& play, bool afterRevive)
{
    if (afterRevive)
        play.fire.Revive();
    else
        play.fire.StartNextObject();
}

void FireRules::RunEnded(PlayState& play)
{
    m_endedScore = play.fire.GetScore();
    // Only a score above the best before this run is a new best; a tie is not.
    const ProgressStore* best = ProgressStore::Find();
    m_newBest = m_endedScore > 0 && (!best || m_endedScore > best->GetBestFireModeScore());
    // The comparison above must come before this call, which hands the store the new score;
    // afterwards the stored best may already include it.
    if (ProgressStore* p = ProgressStore::Find())
        p->FireRunEnded(play.fire.GetScore());
    play.fire.End();
}

} // namespace game

namespace game
{

// The phase is Lost while a revive is on offer too, so true does not yet mean that the run is
// beyond saving.
bool FireRules::RunEndPending(const PlayState& play) const { return play.fire.phase == FirePhase::Lost; }

void FireRules::RunOver(PlayState&, LevelEvents& events)
{
    const ProgressStore* p = ProgressStore::Find();
    events.FireRunOver(m_endedScore, p ? p->GetBestFireModeScore() : m_endedScore, m_newBest);
}

} // namespace game
