/*
 * Plays the daily run through the hooks of ModeRules while keeping no state of its own: everything
 * lives in PlayState's daily run. ModeEntered lays out the order, PickObject hands out objects
 * from it, Swiping starts the clock and TimeIsUp advances it. RunEnded must come before RunOver,
 * because it fills the result that RunOver passes on.
 */
#include "gameplay/DailyRules.h"

#include "framework/TextCatalog.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/DailyTexts.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelEvents.h"
#include "gameplay/PlayState.h"
#include "platform/core/Time.h"
#include "progress/DailyChallenge.h"
#include "progress/GameClock.h"
#include "progress/Leaderboards.h"
#include "progress/LevelCatalogue.h"

namespace game
{

LevelTemplatePtr DailyRules::PickObject(PlayState& play)
{
    LevelCatalogue* cat = LevelCatalogue::Find();
    if (!cat)
        return nullptr;
    // Fills the order late when ModeEntered had no catalogue, by the run's own date.
    if (play.daily.order.empty())
        play.daily.order = DailyChallenge::Order(play.daily.date, *cat);
    return cat->GetTemplate(cat->GetObj(play.daily.NextObject()));
}

LossNext DailyRules::Lost(PlayState& play, bool)
{
    return play.daily.phase == DailyPhase::TimeUp ? LossNext::EndRun : LossNext::NextObject;
}

void DailyRules::ModeEntered(PlayState& play)
{
    // The date is taken when the run begins: a run that crosses midnight stays the day it began.
    const std::string today = GameClock::TodayText();
    const LevelCatalogue* cat = LevelCatalogue::Find();
    // A second run on the same date reuses the order; the conditional yields a copy, which Begin
    // then takes over.
    std::vector<int> order = today == play.daily.date && !play.daily.order.empty()
                                 ? play.daily.order
                                 : (cat ? DailyChallenge::Order(today, *cat) : std::vector<int>{});
    play.daily.Begin(today, std::move(order));
}

// True only on the call that finds the time used up; RunEndPending then stays true until RunEnded.
bool DailyRules::TimeIsUp(PlayState& play) { return play.daily.Update(eng::Time::time()); }

void DailyRules::Swiping(PlayState& play) { play.daily.Start(eng::Time::time()); }

std::string DailyRules::Scored(PlayState& play, bool)
{
    CuttableObject* obj = play.level ? play.level->GetCurrentObj() : nullptr;
    // Without an object the win still earns one star.
    const int stars = obj ? LevelController::GetStar(obj->GetCutPercentage()) : 1;
    play.daily.AddStars(stars);
    return fw::Tr(DailyTexts::kGain, {std::to_string(stars)});
}

bool DailyRules::RunEndPending(const PlayState& play) const { return play.daily.phase == DailyPhase::TimeUp; }

void DailyRules::RunEnded(PlayState& play)
{
    DailyRun& run = play.daily;
    DailyRunResult r;
    r.date = run.date;
    r.stars = run.stars;
    // Recorded before the standing is read; with a standing best of 4, a run of 6 stars still
    // reports 6.
    r.counted = DailyChallenge::RunFinished(run.date, run.stars);
    const DailyChallenge::Standing st = DailyChallenge::StandingOn(run.date);
    r.best = std::max(st.best, run.stars);
    r.streak = st.streak;
    r.completed = st.completed;
    Leaderboards::Submit(DailyChallenge::BoardName(run.date), run.stars);
    // A block waiting for daily challenges may open now; the home page announces it.
    if (const LevelCatalogue* cat = r.counted ? LevelCatalogue::Find() : nullptr)
    {
        cat->CheckUnlocks();
        cat->OpenEarnedBlock();
    }
    run.last = r;
    // Leaving TimeUp turns RunEndPending false.
    run.phase = DailyPhase::Ended;
}

void DailyRules::RunOver(PlayState& play, LevelEvents& events) { events.DailyRunOver(play.daily.last); }

} // namespace game
