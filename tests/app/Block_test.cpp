// End to end: a player wins the whole first block with perfect cuts; the second block opens
// exactly when its last level is won, and everything is still there after a restart.
#include "GameDriver.h"
#include "app/Harness.h"
#include "platform/core/Engine.h"
#include "platform/core/StateReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

using nlohmann::json;

namespace
{
json State() { return eng::StateReport::Get().Build(); }

int LastOpenLevel(const json& s)
{
    int last = -1;
    for (const auto& r : s["save"]["m_levelSaveData"])
        last = std::max(last, r["m_id"].get<int>());
    return last;
}
} // namespace

TEST(BlockPlay, WinningTheFirstBlockOpensTheSecondAndSurvivesARestart)
{
    std::string dir = driver::MakeDataDir("block");
    ASSERT_FALSE(dir.empty());
    Harness game;
    std::string error;
    // The rating prompt would stop the game after a few wins; it has a test of its own.
    const HarnessOptions options{.dataDir = dir, .settings = {{"rating_pop_up", "1000"}}};
    ASSERT_TRUE(game.Start(options, error)) << error;
    eng::Engine::Get().SetRenderEnabled(false); // nothing here needs pictures

    for (int id = 0; id < 16; ++id)
    {
        game.Wait(3.5f); // past any tutorial
        json s = State();
        ASSERT_EQ(s["level"]["id"], id);
        ASSERT_TRUE(s["object"]["perfect"].is_array()) << "level " << id;
        EXPECT_LE(LastOpenLevel(s), 15) << "the second block opened before the first was finished";
        const eng::Vector2 a{s["object"]["perfect"][0][0].get<float>(), s["object"]["perfect"][0][1].get<float>()};
        const eng::Vector2 b{s["object"]["perfect"][1][0].get<float>(), s["object"]["perfect"][1][1].get<float>()};
        const eng::Vector2 d = (b - a).Normalized();
        game.Swipe(a - d * 1.0f, b + d * 1.0f);
        bool next = false, rewarded = false;
        for (long f = 0; f < game.FramesFor(12) && !next; ++f)
        {
            game.Frame();
            const json st = State();
            const auto& pressable = st["buttons"];
            if (std::find(pressable.begin(), pressable.end(), "NextButton") != pressable.end())
            {
                game.Wait(0.5f); // the button slides in
                ASSERT_EQ(game.Press("NextButton"), "");
            }
            next = st["level"].is_object() && st["level"]["id"] != id;
            // The last level of the block brings the block's reward, which holds the game until
            // it is collected.
            if (!rewarded && st["dailyReward"].is_object())
            {
                EXPECT_EQ(id, 15) << "a reward before the block was finished";
                EXPECT_EQ(st["dailyReward"]["daily"], false);
                game.Wait(0.5f); // the page comes in
                ASSERT_EQ(game.Press("CollectButton"), "");
                rewarded = true;
            }
        }
        EXPECT_EQ(rewarded, id == 15) << "level " << id;
        ASSERT_TRUE(next) << "level " << id << " did not move on: " << State().dump();
    }
    json s = State();
    EXPECT_EQ(s["level"]["id"], 16);
    EXPECT_EQ(LastOpenLevel(s), 16);
    EXPECT_EQ(s["totals"]["stars"], 32);
    EXPECT_EQ(s["totals"]["crowns"], 16);
    EXPECT_EQ(s["save"]["m_freeHint"], 1);

    game.Stop();
    ASSERT_TRUE(game.Start(options, error)) << error;
    game.Wait(0.5f);
    ASSERT_EQ(State()["scene"], "HomeScene");
    // The day's free hint is offered first.
    ASSERT_TRUE(State()["dailyReward"]["daily"].get<bool>());
    ASSERT_EQ(game.Press("CollectButton"), "");
    game.Wait(1.0f);
    EXPECT_EQ(State()["save"]["m_freeHint"], 2);
    // Then the news that the endless challenge has opened, which stays until a tap.
    EXPECT_EQ(State()["popup"], "Endless Challenge Unlocked");
    game.Wait(1.0f);
    game.Swipe({0, 0}, {0, 0}, 0.05f);
    game.Wait(1.0f);
    EXPECT_TRUE(State()["popup"].is_null());
    ASSERT_EQ(game.Press("PlayLevelButton"), "");
    game.Wait(1.0f);
    s = State();
    EXPECT_EQ(s["level"]["id"], 16);
    EXPECT_EQ(s["totals"]["stars"], 32);
    EXPECT_EQ(s["totals"]["crowns"], 16);
    game.Stop();
    eng::Engine::Get().SetRenderEnabled(true);
    std::filesystem::remove_all(dir);
}
