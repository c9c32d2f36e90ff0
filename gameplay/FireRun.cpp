/*
 * Keeps the score, streak and phase of one endless run and moves its time bar along with them. A
 * swipe takes the run from Waiting to Running and a failure takes it to Lost; from there a revive
 * leads back to Waiting, with the score kept, while ResetMe clears it for a new run.
 */
#include "gameplay/FireRun.h"

#include "framework/TextCatalog.h"
#include "gameplay/EndlessDifficulty.h"

namespace game
{

const char* FirePhaseName(FirePhase p)
{
    switch (p)
    {
    case FirePhase::Waiting:
        return "waiting";
    case FirePhase::Running:
        return "running";
    case FirePhase::Lost:
        return "lost";
    case FirePhase::Ended:
        return "ended";
    }
    return "waiting";
}

bool FireRun::OnStart()
{
    // A repeated call must not restart the count or wipe the streak in the middle of a stretch.
    if (m_started)
        return false;
    timeBar.StartCount();
    m_started = true;
    m_perfectCount = 0;
    phase = FirePhase::Running;
    return true;
}

FireGain FireRun::IncreaseScore(bool isPerfect)
{
    const int streak = isPerfect ? m_perfectCount + 1 : 0;
    m_perfectCount = streak;
    // A good cut brings 1 point. Perfect cuts in a row bring 2, 3, 4 and so on, and a good cut
    // after them drops back to 1.
    const int points = streak + 1;
    m_score += points;
    speedFactor = EndlessDifficulty::SpeedFactorForScore(m_score);
    return {points, streak, speedFactor, fw::Tr("GAIN_POINTS", {std::to_string(points)}), StreakText(streak)};
}

void FireRun::StartNextObject()
{
    timeBar.StartNextObject();
    phase = FirePhase::Running;
}

FireLoss FireRun::OnGameEnd(bool videoLoaded)
{
    m_perfectCount = 0;
    phase = FirePhase::Lost;
    return reviveUsed || !videoLoaded ? FireLoss::EndRun : FireLoss::OfferRevive;
}

void FireRun::Revive()
{
    // Cleared so that OnStart accepts the next swipe; left true, it would return early and the bar
    // would keep waiting.
    m_started = false;
    timeBar.Revive();
    phase = FirePhase::Waiting;
}

void FireRun::ResetMe()
{
    timeBar.OnGameStart();
    m_score = 0;
    reviveUsed = false;
    m_started = false;
    m_perfectCount = 0;
    speedFactor = 1;
    phase = FirePhase::Waiting;
    endCardShown = false;
}

FireProgress FireRun::ProgressFor(int score)
{
    const float x = static_cast<float>(score) / static_cast<float>(EndlessDifficulty::GetMaxLevel()) * 10;
    // Ten levels span 42 points. Score 10 gives 2.38, so the meter fills to 0.38 between levels 3
    // and 4.
    const int whole = static_cast<int>(x);
    return {x - static_cast<float>(whole), whole + 1, whole + 2};
}

std::string FireRun::BestText(int best)
{
    return best > 0 ? fw::Tr("FIRE_RUN_BEST", {std::to_string(best)}) : std::string();
}

std::string FireRun::StreakText(int streak)
{
    return streak > 0 ? fw::Tr("FIRE_STREAK", {std::to_string(streak)}) : std::string();
}

std::string FireRun::TipText() { return fw::Tr("FIRE_TIP", {std::to_string(SCORE_MARKER)}); }

} // namespace game
