// End to end: the real game, headless, driven by swipes like a player.
#include "app/Harness.h"
#include "platform/core/StateReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>

using nlohmann::json;

namespace
{

struct PlayTest : ::testing::Test
{
    Harness game;
    std::string dataDir;

    void SetUp() override
    {
        // A folder of its own: other test runs on the machine may be playing at the same time.
        dataDir = (std::filesystem::temp_directory_path() / "tovara-play-XXXXXX").string();
        ASSERT_NE(::mkdtemp(dataDir.data()), nullptr);
        Restart();
    }
    void TearDown() override
    {
        game.Stop();
        std::filesystem::remove_all(dataDir);
    }
    void Restart()
    {
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir}, error)) << error;
        game.Wait(3.5f); // the object slides in; a first-time player's tutorial holds input for 3 s
    }
    static json State() { return eng::StateReport::Get().Build(); }
    // Runs frames until the condition holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool(const json&)>& done, float seconds)
    {
        for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
        {
            game.Frame();
            if (done(State()))
                return true;
        }
        return false;
    }
    static eng::Vector2 P(const json& p) { return {p[0].get<float>(), p[1].get<float>()}; }
    static bool CutFinished(const json& s) { return s["cut"].is_object() && s["cut"]["finished"].get<bool>(); }
};

} // namespace

TEST_F(PlayTest, SwipeThroughThePerfectPointsWinsWithACrownAndOpensTheNextLevel)
{
    json s = State();
    ASSERT_EQ(s["scene"], "IngameScene");
    ASSERT_EQ(s["level"]["id"], 0);
    ASSERT_TRUE(s["object"]["perfect"].is_array()) << "level 0 needs perfect points";
    const eng::Vector2 a = P(s["object"]["perfect"][0]), b = P(s["object"]["perfect"][1]);
    const eng::Vector2 d = (b - a).Normalized();
    game.Swipe(a - d * 1.0f, b + d * 1.0f);

    // Every frame's state line: the sounds since the last line, and the labels while counting.
    std::vector<std::string> sounds;
    bool sawTwoDecimals = false;
    auto record = [&](const json& st)
    {
        for (const auto& n : st["sounds"])
            sounds.push_back(n.get<std::string>());
        for (const auto& l : st["labels"])
        {
            const std::string t = l.get<std::string>();
            sawTwoDecimals |= t.size() >= 4 && t[t.size() - 4] == '.' && t.back() == '%';
        }
    };
    ASSERT_TRUE(RunUntil(
        [&](const json& st)
        {
            record(st);
            return CutFinished(st);
        },
        5))
        << State().dump();
    EXPECT_TRUE(sawTwoDecimals) << "the labels count up with two decimals";
    s = State();
    record(s);
    EXPECT_EQ(s["labels"], json::array({"50%", "50%"}));
    EXPECT_EQ(s["cut"]["part1"], 50);
    EXPECT_EQ(s["cut"]["part2"], 50);
    EXPECT_TRUE(s["cut"]["win"].get<bool>());
    EXPECT_TRUE(s["cut"]["perfect"].get<bool>());
    EXPECT_EQ(s["cut"]["stars"], 3);

    ASSERT_TRUE(RunUntil(
        [&](const json& st)
        {
            record(st);
            return st["level"].is_object() && st["level"]["id"] == 1;
        },
        10))
        << State().dump();
    const std::vector<std::string> expected{"Slice",     "PercentSliceFill", "GotSatr01",
                                            "GotSatr02", "GotSatr03",        "PerfectStart"};
    EXPECT_EQ(sounds, expected);

    // The win is kept: a new run opens the home scene, whose play button opens level 1.
    game.Stop();
    Restart();
    EXPECT_EQ(State()["scene"], "HomeScene");
    ASSERT_EQ(game.Press("PlayLevelButton"), "");
    ASSERT_TRUE(RunUntil([](const json& st) { return st["level"].is_object(); }, 3)) << State().dump();
    EXPECT_EQ(State()["level"]["id"], 1);
}

TEST_F(PlayTest, ClippingAThinEdgeLosesAndTheSameLevelStartsAgain)
{
    json s = State();
    ASSERT_TRUE(s["object"]["outline"].is_array());
    float top = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& p : s["object"]["outline"])
    {
        top = std::max(top, p[1].get<float>());
        left = std::min(left, p[0].get<float>());
        right = std::max(right, p[0].get<float>());
    }
    const float y = top - 0.25f;
    game.Swipe({left - 1, y}, {right + 1, y});

    ASSERT_TRUE(RunUntil(CutFinished, 5)) << State().dump();
    s = State();
    EXPECT_FALSE(s["cut"]["win"].get<bool>());
    EXPECT_LT(std::min(s["cut"]["part1"].get<float>(), s["cut"]["part2"].get<float>()), 45);

    // The level restarts by itself: a fresh, uncut copy of level 0.
    ASSERT_TRUE(RunUntil([](const json& st) { return st["cut"].is_null() && st["level"].is_object(); }, 6))
        << State().dump();
    EXPECT_EQ(State()["level"]["id"], 0);
}

TEST(PlayTutorial, AFirstTimePlayerGetsTheHintLineAndInputOpensAfterThreeSeconds)
{
    // A folder of its own: other test runs on the machine may be playing at the same time.
    std::string dir = (std::filesystem::temp_directory_path() / "tovara-tutorial-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    Harness game;
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = dir}, error)) << error;
    game.Wait(1.0f);
    json s = eng::StateReport::Get().Build();
    EXPECT_EQ(s["tutorial"], 1);
    EXPECT_TRUE(s["hint"].get<bool>()) << "the hint line shows where the hand swipes";
    const eng::Vector2 a{s["object"]["perfect"][0][0].get<float>(), s["object"]["perfect"][0][1].get<float>()};
    const eng::Vector2 b{s["object"]["perfect"][1][0].get<float>(), s["object"]["perfect"][1][1].get<float>()};
    const eng::Vector2 d = (b - a).Normalized();
    game.Swipe(a - d, b + d);
    game.Wait(0.5f);
    EXPECT_TRUE(eng::StateReport::Get().Build()["cut"].is_null()) << "input is closed while the tutorial shows";
    game.Wait(2.0f);
    game.Swipe(a - d, b + d);
    game.Wait(0.2f);
    EXPECT_TRUE(eng::StateReport::Get().Build()["cut"].is_object());
    game.Stop();
    std::filesystem::remove_all(dir);
}

TEST_F(PlayTest, ASwipeThatMissesCutsNothing)
{
    game.Swipe({-2.5f, 4.5f}, {2.5f, 4.6f});
    game.Wait(0.5f);
    const json s = State();
    EXPECT_TRUE(s["cut"].is_null());
    EXPECT_EQ(s["level"]["id"], 0);
}
