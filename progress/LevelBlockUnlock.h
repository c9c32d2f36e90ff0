// An unlock condition of a block or of Fire mode, its check and the texts that describe it.
// A zero field asks for nothing of its kind.
#pragma once

#include "progress/PlayerTotals.h"

#include <optional>
#include <string>

namespace game
{

// Inline icon markup for the condition texts (sprites of the UI icon sheet).
inline constexpr const char* STAR_ICON = "<size=120%><sprite=0></size>";
inline constexpr const char* CROWN_ICON = "<size=120%><sprite=1></size>";
inline constexpr const char* DONE_ICON = "<size=150%><sprite=2></size>";

struct LevelBlockUnlock
{
    std::string name; // for authors only
    int star = 0;
    int crown = 0;
    int dailyChallenge = 0;
    int consecutiveDays = 0;
    int fireModeScore = 0;
    int playGames = 0;
    int cutXPieces = 0;

    // Stars and crowns must both hold; of the other kinds only the first one set is judged,
    // in the order daily challenges, days, games, Fire-mode score, pieces cut.
    bool CanUnlockBlock() const { return CanUnlockBlock(PlayerTotals::Current()); }
    bool CanUnlockBlock(const PlayerTotals& p) const;

    // The lock text of a level-list block; none for a condition that asks nothing.
    std::optional<std::string> GetFullDesc(bool doneOverride) const
    {
        return GetFullDesc(doneOverride, PlayerTotals::Current());
    }
    std::optional<std::string> GetFullDesc(bool doneOverride, const PlayerTotals& p) const;
    // The short text of the Fire-mode lock popup (daily challenges, stars and crowns only).
    std::optional<std::string> GetDesc() const;

    std::optional<std::string> GetStarRemainingText() const { return GetStarRemainingText(PlayerTotals::Current()); }
    std::optional<std::string> GetStarRemainingText(const PlayerTotals& p) const;
    // -1 when no stars are asked; else the share reached, 0 ... 1.
    float GetStarPercentage() const { return GetStarPercentage(PlayerTotals::Current()); }
    float GetStarPercentage(const PlayerTotals& p) const;
    std::optional<std::string> GetCrownRemainingText() const { return GetCrownRemainingText(PlayerTotals::Current()); }
    std::optional<std::string> GetCrownRemainingText(const PlayerTotals& p) const;
    float GetCrownPercentage() const { return GetCrownPercentage(PlayerTotals::Current()); }
    float GetCrownPercentage(const PlayerTotals& p) const;

    bool operator==(const LevelBlockUnlock&) const = default;
};

} // namespace game
