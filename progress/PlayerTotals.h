// The player's totals that unlock conditions are checked against.
#pragma once

#include <optional>

namespace game
{

// What the player has reached, as the conditions judge it.
struct PlayerTotals
{
    int stars = 0;
    int crowns = 0;
    int dailyChallenges = 0;
    int consecutiveDays = 0;
    int bestFireModeScore = -1;
    int playGames = 0;
    int lastLevel = 0;

    // From the progress store (zeros while it does not exist) and the stored counters.
    static PlayerTotals Current();
};

} // namespace game
