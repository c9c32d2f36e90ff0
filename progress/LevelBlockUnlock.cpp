/*
 * Judges an unlock condition against the player's totals and words it for the screens. GetFullDesc
 * runs CanUnlockBlock first to choose between the done mark and the count still missing, while
 * GetDesc names the goal without looking at the totals. The remaining-text and percentage methods
 * treat stars and crowns one at a time through two shared helpers. Nothing is stored or changed
 * here, so a result depends on the fields and the totals passed in.
 */
#include "progress/LevelBlockUnlock.h"

#include "progress/PlayerTotals.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"

#include <algorithm>

namespace game
{

using std::to_string;

bool LevelBlockUnlock::CanUnlockBlock(const PlayerTotals& p) const
{
    // Stars and crowns are gates in front of the other kinds: with star 10 and dailyChallenge 3, a
    // player with 9 stars is refused however many challenges are done.
    if (star != 0 && p.stars < star)
        return false;
    if (crown != 0 && p.crowns < crown)
        return false;
    // The first kind that is set decides by returning, so later ones are not looked at:
    // dailyChallenge 3 with playGames 10 opens at 3 challenges and 0 games.
    if (dailyChallenge != 0)
        return p.dailyChallenges >= dailyChallenge;
    if (consecutiveDays != 0)
        return p.consecutiveDays >= consecutiveDays;
    if (playGames != 0)
        return p.playGames >= playGames;
    if (fireModeScore != 0)
        return p.bestFireModeScore >= fireModeScore;
    // Measured by the last open level's id: for 20, a lastLevel of 19 is refused and 20 passes.
    if (cutXPieces != 0)
        return p.lastLevel >= cutXPieces;
    return true;
}

namespace
{
std::string Left(int n) { return "<size=90%><b>(" + to_string(n) + " left)</size></b>"; }
std::string IconLeft(int n) { return "<b><size=100%>(" + to_string(n) + " left)</size></b>"; }
} // namespace

std::optional<std::string> LevelBlockUnlock::GetFullDesc(bool doneOverride, const PlayerTotals& p) const
{
    const bool done = doneOverride || CanUnlockBlock(p);
    const std::string doneMark = std::string(" ") + DONE_ICON;
    if (dailyChallenge != 0)
    {
        const std::string first = "Complete " + to_string(dailyChallenge) + " daily challenge to unlock";
        return first + "\n<size=90%><b>" + to_string(dailyChallenge - p.dailyChallenges) + " left</size></b>";
    }
    if (consecutiveDays == 1)
    {
        const int left = std::max(0, 1 - p.consecutiveDays);
        if (done)
            return "Come back tomorrow" + doneMark;
        // Zero left without done means the day has come but a star or crown gate still fails; that
        // case gets the [Done] text.
        return left >= 1 ? "Come back tomorrow " + Left(left)
                         : std::string("Come back tomorrow <size=90%><b>[Done]</size></b>");
    }
    if (consecutiveDays != 0)
    {
        const std::string head = "Play " + to_string(consecutiveDays) + " consecutive days";
        const int left = std::max(0, consecutiveDays - p.consecutiveDays);
        if (done || left == 0)
            return head + doneMark;
        return head + " " + Left(left);
    }
    if (playGames != 0)
    {
        const std::string head = "Play " + to_string(playGames) + " games";
        return done ? head + doneMark : head + " " + Left(std::max(0, playGames - p.playGames));
    }
    if (cutXPieces != 0)
    {
        const std::string head = "Cut " + to_string(cutXPieces) + " pieces";
        return done ? head + doneMark : head + " " + Left(std::max(0, cutXPieces - p.lastLevel));
    }
    if (fireModeScore != 0)
    {
        const std::string head = "Score " + to_string(fireModeScore) + " points in Endless Challenge";
        // The best score can be -1, its default in PlayerTotals, hence the outer min: for a goal
        // of 50, 50 - (-1) gives 51, which is cut back to 50.
        const int left = std::min(fireModeScore, std::max(0, fireModeScore - p.bestFireModeScore));
        return done ? head + doneMark : head + " " + Left(left);
    }
    const std::string stars = to_string(star) + " " + STAR_ICON;
    const std::string crowns = to_string(crown) + " " + CROWN_ICON;
    if (star != 0 && crown != 0)
    {
        if (done)
            return "Need " + crowns + ", " + stars + " to unlock" + doneMark;
        return "Need " + crowns + " " + IconLeft(std::max(0, crown - p.crowns)) + ", " + stars + " " +
               IconLeft(std::max(0, star - p.stars)) + " to unlock";
    }
    // No clamp is needed: stars are the one kind set at this point, so not done means p.stars is
    // below star.
    if (star != 0)
        return done ? "Need " + stars + " to unlock" + doneMark
                    : "Need " + stars + " " + IconLeft(star - p.stars) + " to unlock";
    if (crown != 0)
        return done ? "Need " + crowns + " to unlock" + doneMark
                    : "Need " + crowns + " " + IconLeft(crown - p.crowns) + " to unlock";
    return std::nullopt;
}

std::optional<std::string> LevelBlockUnlock::GetDesc() const
{
    if (dailyChallenge != 0)
        return "Complete " + to_string(dailyChallenge) + " daily challenge";
    const std::string stars = to_string(star) + " " + STAR_ICON;
    const std::string crowns = to_string(crown) + " " + CROWN_ICON;
    if (star != 0 && crown != 0)
        return stars + " and " + crowns;
    if (star != 0)
        return stars;
    if (crown != 0)
        return crowns;
    return std::nullopt;
}

namespace
{
std::optional<std::string> Remaining(int have, int need, const char* icon)
{
    if (need == 0)
        return std::nullopt;
    return "(" + to_string(have) + "/" + to_string(need) + ") " + icon;
}
float Share(int have, int need)
{
    // -1 tells "nothing asked" apart from 0, "nothing reached yet", and keeps a zero divisor out
    // of the division below.
    if (need == 0)
        return -1.0f;
    // The casts matter, as integer division would turn 3 of 12 into 0 instead of 0.25; totals
    // beyond the need stop at 1.
    return std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f);
}
} // namespace

std::optional<std::string> LevelBlockUnlock::GetStarRemainingText(const PlayerTotals& p) const
{
    return Remaining(p.stars, star, STAR_ICON);
}
float LevelBlockUnlock::GetStarPercentage(const PlayerTotals& p) const { return Share(p.stars, star); }
std::optional<std::string> LevelBlockUnlock::GetCrownRemainingText(const PlayerTotals& p) const
{
    return Remaining(p.crowns, crown, CROWN_ICON);
}
float LevelBlockUnlock::GetCrownPercentage(const PlayerTotals& p) const { return Share(p.crowns, crown); }

} // namespace game
