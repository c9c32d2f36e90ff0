/*
 * Judges an unlock condition against a player's totals and words it for the screens. The check and
 * the texts read a zero field as not asked and go through the kinds in a fixed order, returning at
 * the first one that settles the matter. The wording comes from the text catalogue by key, with
 * counts and icon markup passed in as arguments. Nothing here changes the condition or the totals.
 */
#include "progress/LevelBlockUnlock.h"

#include "framework/TextCatalog.h"

#include "progress/PlayerTotals.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"

#include <algorithm>

namespace game
{

using std::to_string;

bool LevelBlockUnlock::CanUnlockBlock(const PlayerTotals& p) const
{
    // Stars and crowns can only refuse; the kinds after them settle the result outright. With star
    // 10 and playGames 5, a player with 12 stars and 3 games gets past this test and is refused by
    // the games.
    if (star != 0 && p.stars < star)
        return false;
    if (crown != 0 && p.crowns < crown)
        return false;
    if (dailyChallenge != 0)
        return p.dailyChallenges >= dailyChallenge;
    if (consecutiveDays != 0)
        return p.consecutiveDays >= consecutiveDays;
    if (playGames != 0)
        return p.playGames >= playGames;
    if (fireModeScore != 0)
        return p.bestFireModeScore >= fireModeScore;
    if (cutXPieces != 0)
        return p.lastLevel >= cutXPieces;
    return true;
}

namespace
{
std::string Left(int n) { return fw::TrPlural("COND_LEFT", n); }
std::string IconLeft(int n) { return fw::TrPlural("COND_ICON_LEFT", n); }
std::string CountIcon(int n, const char* icon) { return fw::Tr("COND_COUNT_ICON", {to_string(n), icon}); }
} // namespace

std::optional<std::string> LevelBlockUnlock::GetFullDesc(bool doneOverride, const PlayerTotals& p) const
{
    // The override lets a caller show the condition as met whatever the totals say.
    const bool done = doneOverride || CanUnlockBlock(p);
    const std::string doneMark = DONE_ICON;
    if (dailyChallenge != 0)
        return fw::TrPlural("COND_DAILY_FULL", dailyChallenge,
                            {fw::TrPlural("COND_N_LEFT", dailyChallenge - p.dailyChallenges)});
    if (consecutiveDays == 1)
    {
        const int left = std::max(0, 1 - p.consecutiveDays);
        if (done)
            return fw::Tr("COND_TOMORROW", {doneMark});
        // Left can be 0 here although the condition is not done: a star or crown demand set beside
        // the day may still be unmet.
        return left >= 1 ? fw::Tr("COND_TOMORROW", {Left(left)}) : fw::Tr("COND_TOMORROW_DONE");
    }
    if (consecutiveDays != 0)
    {
        const int left = std::max(0, consecutiveDays - p.consecutiveDays);
        return fw::TrPlural("COND_DAYS", consecutiveDays, {done || left == 0 ? doneMark : Left(left)});
    }
    if (playGames != 0)
        return fw::TrPlural("COND_GAMES", playGames, {done ? doneMark : Left(std::max(0, playGames - p.playGames))});
    if (cutXPieces != 0)
        return fw::TrPlural("COND_PIECES", cutXPieces, {done ? doneMark : Left(std::max(0, cutXPieces - p.lastLevel))});
    if (fireModeScore != 0)
    {
        // The best score is -1 before any is known, so a demand of 20 would come out as 21 left;
        // the upper bound keeps it at 20.
        const int left = std::min(fireModeScore, std::max(0, fireModeScore - p.bestFireModeScore));
        return fw::TrPlural("COND_SCORE", fireModeScore, {done ? doneMark : Left(left)});
    }
    const std::string stars = CountIcon(star, STAR_ICON);
    const std::string crowns = CountIcon(crown, CROWN_ICON);
    if (star != 0 && crown != 0)
    {
        if (done)
            return fw::Tr("COND_NEED_BOTH_DONE", {crowns, stars, doneMark});
        // One of the two may already be met while the other is not, so each count stops at 0: 5
        // crowns against a demand of 3 leaves 0, not -2.
        return fw::Tr("COND_NEED_BOTH",
                      {crowns, stars, IconLeft(std::max(0, crown - p.crowns)), IconLeft(std::max(0, star - p.stars))});
    }
    // With stars as the only demand, not done means the player has fewer than asked, so the
    // difference is at least 1 and needs no lower bound. The crown case below works the same way.
    if (star != 0)
        return done ? fw::Tr("COND_NEED_DONE", {stars, doneMark})
                    : fw::Tr("COND_NEED", {stars, IconLeft(star - p.stars)});
    if (crown != 0)
        return done ? fw::Tr("COND_NEED_DONE", {crowns, doneMark})
                    : fw::Tr("COND_NEED", {crowns, IconLeft(crown - p.crowns)});
    return std::nullopt;
}

std::optional<std::string> LevelBlockUnlock::GetDesc() const
{
    if (dailyChallenge != 0)
        return fw::TrPlural("COND_DAILY", dailyChallenge);
    const std::string stars = CountIcon(star, STAR_ICON);
    const std::string crowns = CountIcon(crown, CROWN_ICON);
    if (star != 0 && crown != 0)
        return fw::Tr("COND_AND", {stars, crowns});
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
    return fw::Tr("COND_REMAINING", {to_string(have), to_string(need), icon});
}
float Share(int have, int need)
{
    // Leaving here also keeps the division below from having a zero divisor. Otherwise 3 of 4
    // gives 0.75, and 9 of 4 is cut to 1.
    if (need == 0)
        return -1.0f;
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
