// End to end, headless: a page waiting for a touch stops drawing once its decorations rest, and
// the player's next sign (here a wheel turned over the page) brings them back.
#include "app/GameDriver.h"
#include "platform/core/Ambient.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

struct Drawn
{
    long drawn, skipped;
};

// Frames drawn and skipped over `seconds` of game time.
Drawn Over(Harness& game, float seconds)
{
    auto& dev = eng::RenderDevice::Get();
    const long d = dev.framesDrawn(), s = dev.framesSkipped();
    game.Wait(seconds);
    return {dev.framesDrawn() - d, dev.framesSkipped() - s};
}

TEST(IdlePageTest, TheRewardPagesTurningGlowRestsWhileNobodyIsThereAndTurnsAgainForThePlayer)
{
    const std::string dir = driver::MakeDataDir("idle");
    ASSERT_FALSE(dir.empty());
    Harness game;
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = dir}, error)) << error;
    ASSERT_GE(driver::WinLiveLevel(game), 0);
    game.Stop();

    // A later launch opens the home scene with the day's free hint on offer, a glow turning
    // behind the gift.
    ASSERT_TRUE(game.Start({.dataDir = dir}, error)) << error;
    ASSERT_TRUE(driver::RunUntil(
        game, [](const auto& s) { return driver::PageUp(s, "DailyRewardPage"); }, 5));
    game.Wait(2); // the page's entrance
    const Drawn active = Over(game, 1);
    EXPECT_GT(active.drawn, 50) << "the glow turns at the display's pace while the player is about";

    game.Wait(eng::Ambient::kRestAfter + eng::Ambient::kEase);
    // Longer than any decoration's round (the endless button's icon wiggles every twelve seconds).
    const Drawn resting = Over(game, 13);
    EXPECT_EQ(resting.drawn, 0) << "nothing moves on the page, so nothing is drawn";
    EXPECT_GT(resting.skipped, 700);
    EXPECT_TRUE(driver::PageUp(driver::State(), "DailyRewardPage")) << "the page still waits for its touch";

    eng::Input::InjectScroll({20, 20}, {0, 1}); // a wheel turned over the page
    const Drawn woken = Over(game, 1);
    EXPECT_GT(woken.drawn, 50) << "the player's wheel wakes the glow";
    game.Stop();
    std::filesystem::remove_all(dir);
}

} // namespace
