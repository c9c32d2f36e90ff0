// End to end: the real game, headless, asking for rewarded videos as the hint button and the
// revive offer will; the stand-in's page over the level, its close button, and the video's
// result reaching the game manager.
#include "app/Harness.h"
#include "platform/core/Engine.h"
#include "platform/core/StateReport.h"
#include "platform/input/Input.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace
{

// The tests start the game with a chosen ads mode, ask for a video through the harness, and follow
// it in the state report's JSON and the game's log file. Videos last one second and load in half a
// second, and the waits in the tests are measured against those two settings. SetUp only makes the
// data directory, so each test calls Start itself before asking for anything.
struct AdVideoPageTest : ::testing::Test
{
    Harness game;
    std::string dataDir;

    void SetUp() override
    {
        dataDir = testsupport::MakeTempDir("ads").string();
        ASSERT_FALSE(dataDir.empty());
    }
    void TearDown() override
    {
        game.Stop();
        // The engine is a singleton that outlives the test, so the switch Start turned off is put
        // back for whichever test runs next.
        eng::Engine::Get().SetRenderEnabled(true);
        std::filesystem::remove_all(dataDir);
    }
    void Start(const std::string& mode)
    {
        std::string error;
        ASSERT_TRUE(
            game.Start({.dataDir = dataDir,
                        .settings = {{"ads_mode", mode}, {"ads_video_seconds", "1"}, {"ads_load_seconds", "0.5"}}},
                       error))
            << error;
        eng::Engine::Get().SetRenderEnabled(false); // layout and touches are enough here
        // Longer than the 0.5 second load, so in a mode that has a video it is ready before the
        // test asks for one.
        game.Wait(1.0f);
    }
    static json Ads() { return eng::StateReport::Get().Build()["ads"]; }
    // Looks the name up in the reported button list. A button the video page covers drops out of
    // that list, which is how the tests see that touches no longer reach the level.
    static bool Pressable(const std::string& name)
    {
        const json b = eng::StateReport::Get().Build()["buttons"];
        return std::find(b.begin(), b.end(), name) != b.end();
    }
    // Reads the whole file afresh on each call, so it holds every result logged so far. A file
    // that cannot be opened gives an empty string.
    std::string Log() const
    {
        std::ifstream f(dataDir + "/log.txt");
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

TEST_F(AdVideoPageTest, ThePageCoversTheLevelAndItsCloseButtonEndsTheVideoWithoutTheReward)
{
    Start("ok");
    ASSERT_EQ(Ads()["loaded"], true);
    ASSERT_TRUE(Pressable("BackButton"));
    ASSERT_EQ(game.AskForVideo("hint"), "");
    game.Frame();
    EXPECT_EQ(Ads()["page"], true);
    EXPECT_EQ(Ads()["status"], "Started");
    EXPECT_TRUE(Pressable("AdCloseButton"));
    EXPECT_FALSE(Pressable("BackButton")) << "the page takes every touch";
    // Half of the one second video, so the close button comes before the end and the result is
    // False.
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("AdCloseButton"), "");
    game.Frames(2);
    EXPECT_EQ(Ads()["page"], false);
    EXPECT_EQ(Ads()["showing"], false);
    EXPECT_NE(Log().find("OnRewarded False"), std::string::npos);
    EXPECT_TRUE(Pressable("BackButton"));
    // Just over the 0.5 second load time, enough for the following video to be loaded after this
    // one closed.
    game.Wait(0.6f);
    EXPECT_EQ(Ads()["loaded"], true) << "the next video";
}

TEST_F(AdVideoPageTest, TheBackKeyOverAVideoClosesItWithoutTheRewardAndLeavesTheLevelAlone)
{
    Start("ok");
    ASSERT_TRUE(Pressable("BackButton"));
    ASSERT_EQ(game.AskForVideo("hint"), "");
    // Well inside the one second video, so the key meets an open page and not one that ended by
    // itself.
    game.Wait(0.3f);
    ASSERT_EQ(Ads()["page"], true);
    eng::Input::InjectBackKey();
    game.Frames(2);
    json s = eng::StateReport::Get().Build();
    EXPECT_EQ(s["ads"]["page"], false) << "the key is the video's close button";
    EXPECT_NE(Log().find("OnRewarded False"), std::string::npos);
    game.Wait(1.5f); // where a reward would have come, and a fade out of the scene would end
    s = eng::StateReport::Get().Build();
    EXPECT_EQ(s["scene"], "IngameScene");
    EXPECT_TRUE(s["levelList"].is_null()) << "the key went to the HUD under the video";
    EXPECT_EQ(s["pages"], json::array({"HudPage"}));
    EXPECT_EQ(s["level"]["id"], 0) << "the same level, still live";
    EXPECT_TRUE(Pressable("BackButton")) << "the level plays on";
}

TEST_F(AdVideoPageTest, NoVideoToGiveSaysSoInAFloatingMessageTheStateReports)
{
    Start("none");
    ASSERT_EQ(game.AskForVideo("hint"), "");
    game.Frame();
    json s = eng::StateReport::Get().Build();
    EXPECT_EQ(s["floating"], json::array({"ADS NOT AVAILABLE!"}));
    EXPECT_TRUE(s["popup"].is_null()) << "the message is not the text popup's";
    game.Wait(1.5f);
    EXPECT_EQ(eng::StateReport::Get().Build()["floating"], json::array()) << "it fades within a second";
}

TEST_F(AdVideoPageTest, EachBehaviourEndsAVideoAsItShould)
{
    struct Case
    {
        const char* mode;
        bool page;         // a video was shown
        // With nullptr the log must not mention OnRewarded at all, neither True nor False.
        const char* after; // the game manager's log line, or none
    };
    const Case cases[] = {
        {"ok", true, "OnRewarded True"},
        {"early-close", true, "OnRewarded False"},
        {"none", false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Start(c.mode);
        EXPECT_EQ(Ads()["mode"], c.mode);
        // The page flag doubles as the expected loaded state: the modes that show a video are the
        // ones that have it loaded beforehand.
        EXPECT_EQ(Ads()["loaded"], c.page);
        ASSERT_EQ(game.AskForVideo("revive"), "");
        EXPECT_EQ(Ads()["page"], c.page);
        game.Wait(2.7f); // past the end of the video and its "reward earned"
        EXPECT_EQ(Ads()["page"], false);
        EXPECT_EQ(Ads()["showing"], false);
        if (c.after)
            EXPECT_NE(Log().find(c.after), std::string::npos);
        else
            EXPECT_EQ(Log().find("OnRewarded"), std::string::npos);
        // Each case needs an empty log, because the search covers the whole file. The "OnRewarded
        // True" left by the first case would otherwise break the last one, which expects no result
        // line.
        game.Stop();
        std::filesystem::remove_all(dataDir);
    }
}

} // namespace
