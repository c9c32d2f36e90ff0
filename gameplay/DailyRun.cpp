/*
 * Moves a run through Waiting, Running and TimeUp and hands out its objects. Begin resets all but
 * the last result, Start accepts only a waiting run, and Update advances only a running one. No
 * method here sets Ended.
 */
#include "gameplay/DailyRun.h"

#include <algorithm>

namespace game
{

const char* DailyPhaseName(DailyPhase p)
{
    switch (p)
    {
    case DailyPhase::Waiting:
        return "waiting";
    case DailyPhase::Running:
        return "running";
    case DailyPhase::TimeUp:
        return "timeUp";
    case DailyPhase::Ended:
        return "ended";
    }
    return "waiting";
}

void DailyRun::Begin(const std::string& d, std::vector<int> o)
{
    date = d;
    order = std::move(o);
    played = 0;
    stars = 0;
    phase = DailyPhase::Waiting;
    countDown.SetTime(RUN_TIME, true);
    endCardShown = false;
    m_startedAt = 0;
}

int DailyRun::NextObject()
{
    if (order.empty())
        return -1;
    // With three objects, successive calls give indexes 0, 1, 2, 0, while played keeps counting.
    return order[static_cast<std::size_t>(played++) % order.size()];
}

bool DailyRun::Start(float now)
{
    if (phase != DailyPhase::Waiting)
        return false;
    phase = DailyPhase::Running;
    m_startedAt = now;
    countDown.StartCount(0);
    return true;
}

bool DailyRun::Update(float now)
{
    if (phase != DailyPhase::Running)
        return false;
    // Elapsed time is taken from the start on each call, not summed, so skipped updates lose
    // nothing.
    countDown.CountTo(std::max(now - m_startedAt, 0.0f));
    if (!countDown.IsCountFinished())
        return false;
    phase = DailyPhase::TimeUp;
    return true;
}

float DailyRun::TimeLeft() const
{
    if (phase == DailyPhase::Waiting)
        return RUN_TIME;
    return std::clamp(countDown.timeAllowed() - countDown.timeUsed(), 0.0f, RUN_TIME);
}

} // namespace game
