// The leaderboards the game knows; the first three are online (ProgressStore::LEADERBOARD_IDS).
#pragma once

namespace game
{

enum class LeaderboardId : int
{
    TOP_STAR = 0,
    TOP_CROWN,
    TOP_FIRE_MODE,
    TOP_04,
    TOP_05,
    TOP_06,
    TOP_07,
    TOP_08,
    TOP_10,
    COUNT,
};

} // namespace game
