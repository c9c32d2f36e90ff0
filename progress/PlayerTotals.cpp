/*
 * Gathers the totals from the progress store and the stored counters into one value for the
 * conditions to judge. Without a store its five fields keep their defaults, which for the best
 * Fire-mode score is -1.
 */
#include "progress/PlayerTotals.h"

#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"

#include <algorithm>

namespace game
{

using std::to_string;

PlayerTotals PlayerTotals::Current()
{
    PlayerTotals p;
    if (ProgressStore* s = ProgressStore::Find())
    {
        p.stars = s->GetTotalStar();
        p.crowns = s->GetTotalKing();
        p.dailyChallenges = s->GetTotalDailyChallenge();
        p.bestFireModeScore = s->GetBestFireModeScore();
        p.lastLevel = s->GetLastLevel();
    }
    p.consecutiveDays = StoredCounters::GetConsecutiveDays();
    p.playGames = StoredCounters::GetPlayGamesTime();
    return p;
}

} // namespace game
