// The keys of every text the daily challenge shows, in one table (the home button, the run's
// display, the card after a run); the texts themselves are in the language files. "{0}" in a
// text stands for a number.
#pragma once

namespace game
{

struct DailyTexts
{
    static constexpr const char* kButton = "CHALLENGE_BUTTON"; // the home page's button
    static constexpr const char* kNew = "CHALLENGE_NEW";       // today's challenge is still to play
    static constexpr const char* kDone = "CHALLENGE_DONE";     // today's challenge is counted
    static constexpr const char* kStreak = "CHALLENGE_STREAK"; // days in a row: a plural text by the count
    static constexpr const char* kTitle = "CHALLENGE_TITLE";
    static constexpr const char* kTip = "CHALLENGE_TIP";
    static constexpr const char* kTimeUp = "CHALLENGE_TIME_UP";
    static constexpr const char* kStarsLabel = "CHALLENGE_STARS";
    static constexpr const char* kGain = "CHALLENGE_GAIN"; // rises from a won object
    static constexpr const char* kBestToday = "CHALLENGE_BEST_TODAY";
    static constexpr const char* kRank = "CHALLENGE_RANK";
    static constexpr const char* kRankWaiting = "CHALLENGE_RANK_WAITING";
    static constexpr const char* kRankUnknown = "CHALLENGE_RANK_UNKNOWN";
    static constexpr const char* kCounted = "CHALLENGE_COMPLETE"; // the run completed the day's challenge
    static constexpr const char* kPlayAgain = "CHALLENGE_PLAY_AGAIN";
};

} // namespace game
