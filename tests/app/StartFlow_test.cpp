// End to end, headless: the scenes a first launch and a later one pass through, the fades
// between the home scene and a level, and the long-lived services that exist once however often
// the scene changes.
#include "GameDriver.h"
#include "app/Harness.h"
#include "platform/core/StateReport.h"

#include "framework/GameManager.h"
#include "framework/Localizer.h"
#include "framework/ScreenFader.h"
#include "framework/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/GameLoader.h"
#include "screens/PageHandler.h"
#include "services/AdsConfig.h"
#include "services/AdsHandler.h"
#include "services/RemoteConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <unistd.h>

using nlohmann::json;

namespace
{

json State() { return eng::StateReport::Get().Build(); }

bool Has(const json& list, const std::string& name)
{
    return list.is_array() && std::find(list.begin(), list.end(), name) != list.end();
}

struct StartFlowTest : ::testing::Test
{
    Harness game;
    std::string dir;

    void SetUp() override
    {
        dir = driver::MakeDataDir("flow");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        game.Stop();
        std::filesystem::remove_all(dir);
    }
    // Starts the game and runs it until `done`; returns the scenes in the order they were first
    // loaded (the loading scene is loaded beside the logo).
    std::vector<std::string> StartUntil(const std::function<bool(const json&)>& done)
    {
        std::string error;
        EXPECT_TRUE(game.Start({.dataDir = dir}, error)) << error;
        std::vector<std::string> seen;
        auto note = [&](const json& s)
        {
            for (const auto& n : s["scenes"])
                if (std::find(seen.begin(), seen.end(), n.get<std::string>()) == seen.end())
                    seen.push_back(n.get<std::string>());
        };
        json s = State();
        note(s);
        for (long i = 0, n = game.FramesFor(5); i < n && !done(s); ++i)
        {
            game.Frame();
            s = State();
            note(s);
        }
        EXPECT_TRUE(done(s)) << s.dump();
        return seen;
    }
    // Presses a button that loads another scene and follows the fade frame by frame: the scene
    // changes only under a black screen, and the screen clears again in the new one.
    void PressAndFollowTheFade(const std::string& button, const std::string& from, const std::string& to)
    {
        ASSERT_EQ(game.Press(button), "");
        bool black = false, changed = false, cleared = false;
        float lastFadeBefore = 0;
        for (long i = 0, n = game.FramesFor(4); i < n && !cleared; ++i)
        {
            game.Frame();
            const json s = State();
            const float fade = s["fade"].get<float>();
            if (s["scene"] == from)
            {
                EXPECT_GE(fade, lastFadeBefore) << "the screen darkens steadily while " << from << " is on";
                lastFadeBefore = fade;
                black |= fade >= 0.999f;
                continue;
            }
            EXPECT_EQ(s["scene"], to);
            if (!changed)
            {
                changed = true;
                EXPECT_TRUE(black) << "the scene changed before the screen was black";
                EXPECT_GT(fade, 0.9f) << "the new scene's first frame is still all but black";
            }
            cleared = fade == 0;
        }
        EXPECT_TRUE(changed) << button << " did not open " << to;
        EXPECT_TRUE(cleared) << "the screen did not clear in " << to;
    }
    void WinTheLevel()
    {
        game.Wait(3.5f); // the object slides in; a first-time player's tutorial holds input for 3 s
        json s = State();
        ASSERT_TRUE(s["object"]["perfect"].is_array());
        const eng::Vector2 a{s["object"]["perfect"][0][0].get<float>(), s["object"]["perfect"][0][1].get<float>()};
        const eng::Vector2 b{s["object"]["perfect"][1][0].get<float>(), s["object"]["perfect"][1][1].get<float>()};
        const int id = s["level"]["id"];
        const eng::Vector2 d = (b - a).Normalized();
        game.Swipe(a - d * 1.0f, b + d * 1.0f);
        for (long f = 0; f < game.FramesFor(12); ++f)
        {
            game.Frame();
            s = State();
            if (Has(s["buttons"], "NextButton"))
                game.Press("NextButton"); // the end-of-level page
            if (s["level"].is_object() && s["level"]["id"] != id)
                return;
        }
        FAIL() << "the level was not won: " << s["cut"].dump();
    }
    static bool InLevel(const json& s) { return s["scene"] == "IngameScene" && s["level"].is_object(); }
    static bool AtHome(const json& s) { return s["scene"] == "HomeScene" && Has(s["pages"], "HomePage"); }
};

TEST_F(StartFlowTest, FirstLaunchPlaysLevelOneThenLaterLaunchesOpenHomeAndTheWayHomeAndBackFades)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(StartUntil(InLevel), (Names{"LogoScene", "LoadingScene", "IngameScene"})) << "a first launch";
    EXPECT_EQ(State()["level"]["id"], 0);
    WinTheLevel();
    game.Stop();

    EXPECT_EQ(StartUntil(AtHome), (Names{"LogoScene", "LoadingScene", "HomeScene"})) << "after level 1 is won";
    json s = State();
    EXPECT_EQ(s["stack"], json::array({"HomePage"}));
    EXPECT_EQ(s["scenes"], json::array({"HomeScene"})) << "the logo and the loading scene are gone";
    // The first visit of the day to the home scene offers the day's free hint before anything else.
    ASSERT_EQ(s["buttons"], json::array({"CollectButton"})) << s["buttons"].dump();
    ASSERT_EQ(game.Press("CollectButton"), "");
    for (long f = 0; f < game.FramesFor(2) && !Has(State()["buttons"], "PlayLevelButton"); ++f)
        game.Frame();
    s = State();
    ASSERT_TRUE(Has(s["buttons"], "PlayLevelButton")) << s["buttons"].dump();

    PressAndFollowTheFade("PlayLevelButton", "HomeScene", "IngameScene");
    s = State();
    ASSERT_TRUE(InLevel(s)) << s.dump();
    EXPECT_EQ(s["level"]["id"], 1) << "the last open level";
    EXPECT_FALSE(Has(s["pages"], "HomePage"));
    ASSERT_TRUE(Has(s["buttons"], "BackButton")) << s["buttons"].dump();

    // The HUD's back button leads to the level list, whose back button leads home.
    ASSERT_EQ(game.Press("BackButton"), "");
    for (long f = 0; f < game.FramesFor(2) && !Has(State()["pages"], "LevelListPage"); ++f)
        game.Frame();
    ASSERT_TRUE(Has(State()["pages"], "LevelListPage")) << State().dump();
    EXPECT_FALSE(Has(State()["pages"], "HudPage"));
    game.Wait(0.5f);
    PressAndFollowTheFade("BackButton", "IngameScene", "HomeScene");
    s = State();
    EXPECT_TRUE(AtHome(s)) << s.dump();
    EXPECT_EQ(s["stack"], json::array({"HomePage"})) << "one entry for the home page, however often it is visited";
    EXPECT_TRUE(Has(s["buttons"], "PlayLevelButton"));
    EXPECT_FALSE(Has(s["buttons"], "HomeButton"));
}

// Every component of type T in the loaded scenes, the kept-alive objects included.
template <class T> size_t Count()
{
    size_t n = 0;
    for (eng::Scene* s : eng::SceneManager::Get().loadedScenes())
        for (eng::GameObject* root : s->roots())
            for (T* t : root->GetComponentsInChildren<T>(true))
                n += t->IsBeingDestroyed() || t->gameObject()->IsBeingDestroyed() ? 0 : 1;
    return n;
}

TEST_F(StartFlowTest, EachLongLivedServiceExistsOnceAfterFiveSceneChanges)
{
    StartUntil(InLevel);
    WinTheLevel(); // so that the home scene is what later launches open
    const struct
    {
        const char* what;
        size_t (*count)();
    } services[] = {
        {"screen fader", Count<fw::ScreenFader>},
        {"localiser", Count<fw::Localizer>},
        {"sound player", Count<fw::SoundPlayer>},
        {"UI root", Count<game::PageHandler>},
        {"level catalogue", Count<game::LevelCatalogue>},
        {"progress store", Count<game::ProgressStore>},
        {"publisher helper", Count<game::AdsConfig>},
        {"remote configuration", Count<game::RemoteConfig>},
        {"rewarded-video handler", Count<game::AdsHandler>},
        // One per scene, so one at a time.
        {"game loader", Count<game::GameLoader>},
        {"game manager", Count<fw::GameManager>},
        {"UI event system", Count<eng::EventSystem>},
    };
    const char* scenes[] = {"HomeScene", "SelectLevelScene", "IngameScene", "HomeScene", "IngameScene"};
    for (const char* scene : scenes)
    {
        ASSERT_EQ(game.LoadScene(scene), "") << scene;
        game.Wait(0.5f);
        ASSERT_EQ(State()["scene"], scene);
    }
    for (const auto& s : services)
        EXPECT_EQ(s.count(), 1u) << s.what;
    EXPECT_NE(game::PageHandler::Find(), nullptr);
    EXPECT_NE(fw::Localizer::Find(), nullptr);
}

} // namespace

// A player's terminal stays quiet: a first launch and a later one print nothing, while the log
// keeps its lines; a real error still reaches the terminal.
TEST_F(StartFlowTest, ANormalRunPrintsNothingButRealErrors)
{
    eng::ClearRecentLog();
    ::testing::internal::CaptureStderr();
    StartUntil(InLevel);
    WinTheLevel();
    game.Stop();
    StartUntil(AtHome);
    game.Wait(1);
    const std::string quiet = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, "");
    EXPECT_FALSE(eng::RecentLog().empty()) << "the log itself keeps the start-up lines";

    ::testing::internal::CaptureStderr();
    eng::LogError("the save could not be written");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error: the save could not be written\n");
}
