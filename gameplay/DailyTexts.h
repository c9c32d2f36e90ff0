// Every text the daily challenge shows, in one table (the home button, the run's display, the
// card after a run). "{0}" stands for a number.
#pragma once

#include <string>
#include <string_view>

namespace game
{

struct DailyTexts
{
    static constexpr const char* kButton = "DAILY";          // the home page's button
    static constexpr const char* kNew = "NEW";               // today's challenge is still to play
    static constexpr const char* kDone = "DONE";             // today's challenge is counted
    static constexpr const char* kStreak = "{0}-day streak"; // days in a row
    static constexpr const char* kTitle = "DAILY CHALLENGE";
    static constexpr const char* kTip = "Cut all you can in 20 seconds";
    static constexpr const char* kTimeUp = "TIME'S UP!";
    static constexpr const char* kStarsLabel = "STARS";
    static constexpr const char* kGain = "+{0}"; // rises from a won object
    static constexpr const char* kBestToday = "BEST TODAY {0}";
    static constexpr const char* kRank = "RANK #{0}";
    static constexpr const char* kRankWaiting = "RANK ...";
    static constexpr const char* kRankUnknown = "NO RANK YET";
    static constexpr const char* kCounted = "COMPLETE!"; // the run completed the day's challenge
    static constexpr const char* kPlayAgain = "PLAY AGAIN";

    // A text with "{0}" replaced by n.
    static std::string With(std::string_view text, int n)
    {
        std::string s(text);
        if (const auto at = s.find("{0}"); at != std::string::npos)
            s.replace(at, 3, std::to_string(n));
        return s;
    }
};

} // namespace game
