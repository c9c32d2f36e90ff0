// Unlock conditions: which requirement counts, and the texts the lock screens show.
#include "progress/LevelBlockUnlock.h"
#include "progress/PlayerTotals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace game;

namespace
{

// Fills the fields by position, with an empty name. The order matters: the fire score comes before
// the games, and since all are ints a swap would compile without complaint.
LevelBlockUnlock Cond(int star, int crown, int daily, int days, int fire, int games, int cut)
{
    return LevelBlockUnlock{"", star, crown, daily, days, fire, games, cut};
}
// The player's side, in the same positional way. A best of -1 stands for a Fire mode that is still
// closed, and last is the piece count that cut is measured against.
PlayerTotals Have(int stars, int crowns, int daily, int days, int best, int games, int last)
{
    return PlayerTotals{stars, crowns, daily, days, best, games, last};
}

// Held as std::string so that the expected texts can be joined to literals with +.
const std::string S = STAR_ICON;
const std::string C = CROWN_ICON;
const std::string D = DONE_ICON;

} // namespace

TEST(LevelBlockUnlock, CanUnlockBlockJudgesStarsCrownsAndOnlyTheFirstOtherKind)
{
    // The single-kind rows test each limit from both sides: one short fails, exact passes. The
    // last rows mix kinds and fix the order in which the first one asked is picked: daily, days,
    // games, fire, pieces. That isn't the order of the fields: with fire 100 and games 5, a best
    // of 0 and five games are enough.
    struct Case
    {
        const char* what;
        LevelBlockUnlock c;
        PlayerTotals p;
        bool holds;
    } cases[] = {
        {"all zeros", Cond(0, 0, 0, 0, 0, 0, 0), Have(0, 0, 0, 0, -1, 0, 0), true},
        {"stars short", Cond(10, 0, 0, 0, 0, 0, 0), Have(9, 0, 0, 0, -1, 0, 0), false},
        {"stars met", Cond(10, 0, 0, 0, 0, 0, 0), Have(10, 0, 0, 0, -1, 0, 0), true},
        {"crowns short", Cond(0, 3, 0, 0, 0, 0, 0), Have(99, 2, 0, 0, -1, 0, 0), false},
        {"crowns met", Cond(0, 3, 0, 0, 0, 0, 0), Have(0, 3, 0, 0, -1, 0, 0), true},
        {"daily short", Cond(0, 0, 2, 0, 0, 0, 0), Have(0, 0, 1, 0, -1, 0, 0), false},
        {"daily met", Cond(0, 0, 2, 0, 0, 0, 0), Have(0, 0, 2, 0, -1, 0, 0), true},
        {"days short", Cond(0, 0, 0, 3, 0, 0, 0), Have(0, 0, 0, 2, -1, 0, 0), false},
        {"days met", Cond(0, 0, 0, 3, 0, 0, 0), Have(0, 0, 0, 3, -1, 0, 0), true},
        {"fire closed", Cond(0, 0, 0, 0, 20, 0, 0), Have(0, 0, 0, 0, -1, 0, 0), false},
        {"fire met", Cond(0, 0, 0, 0, 20, 0, 0), Have(0, 0, 0, 0, 20, 0, 0), true},
        {"games short", Cond(0, 0, 0, 0, 0, 5, 0), Have(0, 0, 0, 0, -1, 4, 0), false},
        {"games met", Cond(0, 0, 0, 0, 0, 5, 0), Have(0, 0, 0, 0, -1, 5, 0), true},
        {"pieces short", Cond(0, 0, 0, 0, 0, 0, 30), Have(0, 0, 0, 0, -1, 0, 29), false},
        {"pieces met", Cond(0, 0, 0, 0, 0, 0, 30), Have(0, 0, 0, 0, -1, 0, 30), true},
        // Stars, then days; the games asked for later are ignored.
        {"days count, games ignored", Cond(10, 0, 0, 3, 0, 5, 0), Have(10, 0, 0, 3, -1, 0, 0), true},
        {"stars still needed", Cond(10, 0, 0, 3, 0, 5, 0), Have(9, 0, 0, 3, -1, 9, 0), false},
        {"daily before days", Cond(0, 0, 1, 1, 0, 0, 0), Have(0, 0, 0, 5, -1, 0, 0), false},
        {"games before fire", Cond(0, 0, 0, 0, 100, 5, 0), Have(0, 0, 0, 0, 0, 5, 0), true},
        {"fire before pieces", Cond(0, 0, 0, 0, 10, 0, 50), Have(0, 0, 0, 0, 10, 0, 0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.c.CanUnlockBlock(c.p), c.holds) << c.what;
}

TEST(LevelBlockUnlock, FullTextOfEachKind)
{
    // The wording depends on more than the kind. One day reads "tomorrow", more are counted. The
    // count left is the plain difference for daily challenges, so 2 - 3 shows -1, but stops at 0
    // for crowns, where 6 of 5 shows 0. A closed Fire mode counts as score 0 and not as -1, so 20
    // points are left and not 21. The tags close in the order the game writes them and are
    // compared as they stand.
    struct Case
    {
        const char* what;
        LevelBlockUnlock c;
        PlayerTotals p;
        // Makes the games and crown rows read as done although the totals fall short. The daily
        // row is given it as well and still shows its count.
        bool doneOverride;
        // No value means that there is nothing to show, which is different from an empty text. The
        // last row gets it even with the override set.
        std::optional<std::string> text;
    } cases[] = {
        {"daily, left not clamped", Cond(0, 0, 2, 0, 0, 0, 0), Have(0, 0, 3, 0, -1, 0, 0), true,
         "Complete 2 daily challenge to unlock\n<size=90%><b>-1 left</size></b>"},
        {"tomorrow, not yet", Cond(0, 0, 0, 1, 0, 0, 0), Have(0, 0, 0, 0, -1, 0, 0), false,
         "Come back tomorrow <size=90%><b>(1 left)</size></b>"},
        {"tomorrow, done", Cond(0, 0, 0, 1, 0, 0, 0), Have(0, 0, 0, 1, -1, 0, 0), false, "Come back tomorrow " + D},
        {"tomorrow met, stars short", Cond(10, 0, 0, 1, 0, 0, 0), Have(0, 0, 0, 1, -1, 0, 0), false,
         "Come back tomorrow <size=90%><b>[Done]</size></b>"},
        {"days", Cond(0, 0, 0, 3, 0, 0, 0), Have(0, 0, 0, 1, -1, 0, 0), false,
         "Play 3 consecutive days <size=90%><b>(2 left)</size></b>"},
        {"days met, stars short", Cond(10, 0, 0, 3, 0, 0, 0), Have(0, 0, 0, 4, -1, 0, 0), false,
         "Play 3 consecutive days " + D},
        {"games", Cond(0, 0, 0, 0, 0, 5, 0), Have(0, 0, 0, 0, -1, 2, 0), false,
         "Play 5 games <size=90%><b>(3 left)</size></b>"},
        {"games, done override", Cond(0, 0, 0, 0, 0, 5, 0), Have(0, 0, 0, 0, -1, 0, 0), true, "Play 5 games " + D},
        {"pieces", Cond(0, 0, 0, 0, 0, 0, 30), Have(0, 0, 0, 0, -1, 0, 12), false,
         "Cut 30 pieces <size=90%><b>(18 left)</size></b>"},
        {"fire from closed", Cond(0, 0, 0, 0, 20, 0, 0), Have(0, 0, 0, 0, -1, 0, 0), false,
         "Score 20 points in Endless Challenge <size=90%><b>(20 left)</size></b>"},
        {"fire done", Cond(0, 0, 0, 0, 20, 0, 0), Have(0, 0, 0, 0, 25, 0, 0), false,
         "Score 20 points in Endless Challenge " + D},
        {"stars and crowns, crown first", Cond(20, 5, 0, 0, 0, 0, 0), Have(12, 6, 0, 0, -1, 0, 0), false,
         "Need 5 " + C + " <b><size=100%>(0 left)</size></b>, 20 " + S +
             " <b><size=100%>(8 left)</size></b> to unlock"},
        {"stars and crowns done", Cond(20, 5, 0, 0, 0, 0, 0), Have(20, 5, 0, 0, -1, 0, 0), false,
         "Need 5 " + C + ", 20 " + S + " to unlock " + D},
        {"stars", Cond(20, 0, 0, 0, 0, 0, 0), Have(5, 0, 0, 0, -1, 0, 0), false,
         "Need 20 " + S + " <b><size=100%>(15 left)</size></b> to unlock"},
        {"crowns done override", Cond(0, 4, 0, 0, 0, 0, 0), Have(0, 0, 0, 0, -1, 0, 0), true,
         "Need 4 " + C + " to unlock " + D},
        {"nothing asked", Cond(0, 0, 0, 0, 0, 0, 0), Have(0, 0, 0, 0, -1, 0, 0), true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.c.GetFullDesc(c.doneOverride, c.p), c.text) << c.what;
}

TEST(LevelBlockUnlock, ShortTextAndStarCrownProgress)
{
    EXPECT_EQ(Cond(0, 0, 1, 0, 0, 0, 0).GetDesc(), "Complete 1 daily challenge");
    // The short text puts stars before crowns, the other way round from the full text.
    EXPECT_EQ(Cond(10, 2, 0, 0, 0, 0, 0).GetDesc(), "10 " + S + " and 2 " + C);
    EXPECT_EQ(Cond(10, 0, 0, 0, 0, 0, 0).GetDesc(), "10 " + S);
    EXPECT_EQ(Cond(0, 2, 0, 0, 0, 0, 0).GetDesc(), "2 " + C);
    // Games have a full text but no short one, so callers must be ready for no value.
    EXPECT_EQ(Cond(0, 0, 0, 0, 0, 5, 0).GetDesc(), std::nullopt);

    const PlayerTotals p = Have(30, 1, 0, 0, -1, 0, 0);
    const LevelBlockUnlock none = Cond(0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(none.GetStarRemainingText(p), std::nullopt);
    // -1 says that no stars are asked for, so a caller can tell this apart from 0, a requirement
    // without any progress yet.
    EXPECT_FLOAT_EQ(none.GetStarPercentage(p), -1.0f);
    EXPECT_FLOAT_EQ(none.GetCrownPercentage(p), -1.0f);
    const LevelBlockUnlock both = Cond(20, 4, 0, 0, 0, 0, 0);
    // The text shows the real count even beyond the goal, 30 of 20, while the percentage stops at
    // 1 and doesn't go to 1.5.
    EXPECT_EQ(both.GetStarRemainingText(p), "(30/20) " + S);
    EXPECT_FLOAT_EQ(both.GetStarPercentage(p), 1.0f);
    EXPECT_EQ(both.GetCrownRemainingText(p), "(1/4) " + C);
    // One crown of four: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(both.GetCrownPercentage(p), 0.25f);
}
