// End to end: the screens around play, driven by presses and swipes like a player: the daily
// reward over the calendar, the rating prompt, the sound switch, the level list's stars and
// locks, and how the menus look in a wide window.
#include "GameDriver.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/image/Image.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "progress/GameClock.h"
#include "progress/SaveData.h"
#include "progress/SaveFile.h"
#include "screens/LevelBlockPanel.h"
#include "screens/LevelItem.h"
#include "screens/LevelListPage.h"
#include "screens/MessageBoxPage.h"
#include "screens/PageHandler.h"
#include "screens/RatePromptPage.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace driver;
using game::GameClock;

namespace
{

struct ScreensTest : FixedDayGameTest
{
    std::vector<std::pair<std::string, std::string>> settings;

    ScreensTest() : FixedDayGameTest("screens") {}
    // A run of the game; an empty scene is the game's own start (the logo, then the first level
    // or the home scene).
    void Start(const std::string& scene = "")
    {
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir, .scene = scene, .settings = settings}, error)) << error;
        game.Wait(scene.empty() ? 3.0f : 0.5f);
    }
    int FreeHints() { return State()["save"]["m_freeHint"].get<int>(); }
    // Collects the reward on screen and waits for its page to close.
    void Collect()
    {
        ASSERT_EQ(game.Press("CollectButton"), "");
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return !PageUp(s, "DailyRewardPage"); }, 2))
            << State().dump();
    }
    void GoHome()
    {
        ASSERT_EQ(game.LoadScene("HomeScene"), "");
        game.Wait(0.5f);
    }
};

} // namespace

TEST_F(ScreensTest, TheDailyHintComesOncePerCalendarDayWhateverTheClockDoes)
{
    Start("HomeScene");
    json s = State();
    ASSERT_TRUE(PageUp(s, "DailyRewardPage")) << s.dump();
    EXPECT_EQ(s["dailyReward"]["daily"], true);
    EXPECT_EQ(s["dailyReward"]["hints"], 0);
    Collect();
    EXPECT_EQ(FreeHints(), 1);

    // The same day again, and a restart the same day: nothing more.
    GoHome();
    EXPECT_FALSE(PageUp(State(), "DailyRewardPage"));
    game.Stop();
    Start("HomeScene");
    EXPECT_FALSE(PageUp(State(), "DailyRewardPage"));

    struct Day
    {
        const char* what;
        GameClock::TimePoint now;
        bool reward;
    } days[] = {
        {"the next day", GameClock::LocalDate(2026, 5, 5), true},
        {"that day again", GameClock::LocalDate(2026, 5, 5), false},
        {"a clock set back a week", GameClock::LocalDate(2026, 4, 28), true},
        {"far in the future", GameClock::LocalDate(2199, 12, 31), true},
        {"the clock's last day", GameClock::TimePoint::max(), true},
        {"back to the right day", GameClock::LocalDate(2026, 5, 6), true},
    };
    int hints = FreeHints();
    for (const Day& d : days)
    {
        SCOPED_TRACE(d.what);
        GameClock::SetNow(d.now);
        GoHome();
        ASSERT_EQ(PageUp(State(), "DailyRewardPage"), d.reward) << State().dump();
        if (d.reward)
        {
            Collect();
            ++hints;
        }
        EXPECT_EQ(FreeHints(), hints);
    }

    // A new day while the home screen stays open brings that day's hint too.
    GameClock::SetNow(GameClock::LocalDate(2026, 5, 7));
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return PageUp(st, "DailyRewardPage"); }, 2.5f));
    Collect();
    EXPECT_EQ(FreeHints(), hints + 1);
}

TEST_F(ScreensTest, AnOfferedHintNotCollectedBeforeTheGameClosesIsOfferedAgain)
{
    Start("HomeScene");
    ASSERT_TRUE(PageUp(State(), "DailyRewardPage"));
    game.Stop();
    Start("HomeScene");
    ASSERT_TRUE(PageUp(State(), "DailyRewardPage")) << State().dump();
    EXPECT_EQ(FreeHints(), 0);
    Collect();
    EXPECT_EQ(FreeHints(), 1);
}

// A crafted save holding the most hints an int can: the daily hint neither wraps the count
// below zero nor saves a count the game cannot reach.
TEST_F(ScreensTest, TheDailyHintOnTheMostHintsASaveCanHoldStaysWithinReach)
{
    game::SaveData d;
    d.m_levelSaveData = {{0, 3, 50, false}, {1, 0, 0, false}};
    d.m_freeHint = 2147483647;
    eng::SetDataDir(dataDir);
    ASSERT_TRUE(game::SaveFile::Save(d.ToJson()));
    Start("HomeScene");
    ASSERT_TRUE(PageUp(State(), "DailyRewardPage")) << State().dump();
    Collect();
    EXPECT_EQ(FreeHints(), game::SaveData::kMaxFreeHints);
    const auto onDisk = game::SaveData::FromJson(game::SaveFile::Load().value_or(""));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->m_freeHint, game::SaveData::kMaxFreeHints);
}

TEST_F(ScreensTest, TheRatingPromptComesAfterTheConfiguredWinsAndNeverAgainOnceAnswered)
{
    settings = {{"rating_pop_up", "2"}, {"please_rate_pop_up", "2"}};
    Start();
    auto prompt = [](const json& s) { return PageUp(s, "RatePromptPage"); };
    // Each row: wins in a row, then whether the prompt is up with which bar, and the answer.
    struct Step
    {
        int wins;
        const char* bar; // "like", "rate" or nullptr for no prompt
        const char* answer;
    } steps[] = {
        {1, nullptr, nullptr},     {1, "like", "YesButton"}, {1, nullptr, nullptr},
        {1, "rate", "ExitButton"}, {3, nullptr, nullptr},
    };
    int won = -1; // the level whose end-of-level page is up
    for (const Step& st : steps)
    {
        for (int i = 0; i < st.wins; ++i)
        {
            if (won >= 0)
            {
                ASSERT_TRUE(GoOnFrom(game, won)) << State().dump();
            }
            ASSERT_GE(won = WinToEndOfLevel(game), 0);
        }
        const json s = State();
        ASSERT_EQ(prompt(s), st.bar != nullptr) << s.dump();
        if (!st.bar)
            continue;
        EXPECT_EQ(s["ratePrompt"]["bar"], st.bar);
        ASSERT_EQ(game.Press(st.answer), "");
        ASSERT_TRUE(RunUntil(
            game, [&](const json& x) { return !prompt(x); }, 2));
    }
    EXPECT_EQ(eng::Settings::Get().GetInt("QV_GAME_RATED", 0), 1);

    // Answered is answered, in the next run too.
    game.Stop();
    Start("HomeScene");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(game::RatePromptPage::ShowRatePopup());
}

TEST_F(ScreensTest, TheRatingPromptKeepsItsPlaceAcrossRestarts)
{
    settings = {{"rating_pop_up", "2"}, {"please_rate_pop_up", "3"}};
    using game::RatePromptPage;
    // A row per launch: the answers of ShowRatePopup in turn ("-" none, "L" like bar, "R" rating
    // bar) and the button pressed whenever it is up.
    struct Run
    {
        const char* answers;
        const char* press;
    };
    auto play = [&](const std::vector<Run>& runs)
    {
        for (const Run& r : runs)
        {
            Start("HomeScene");
            if (PageUp(State(), "DailyRewardPage"))
                Collect();
            for (const char* c = r.answers; *c; ++c)
            {
                SCOPED_TRACE(std::string("request ") + std::to_string(c - r.answers) + " of " + r.answers);
                ASSERT_EQ(RatePromptPage::ShowRatePopup(), *c != '-');
                if (*c == '-')
                    continue;
                game.Wait(0.5f);
                EXPECT_EQ(State()["ratePrompt"]["bar"], *c == 'L' ? "like" : "rate");
                ASSERT_EQ(game.Press(r.press), "");
                game.Wait(0.5f);
            }
            game.Stop();
        }
    };
    // Liked in one run, the rating bar asks in a later one; rated, it never asks again.
    play({{"-L", "YesButton"}, {"--R", "RateButton"}, {"------", ""}});
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // "Not really" on the like bar: the rating bar never follows.
    play({{"-L", "ExitButton"}, {"------", ""}});
}

TEST_F(ScreensTest, TheBackKeyOnTheRatingPromptDeclinesItAsNotReallyDoes)
{
    settings = {{"rating_pop_up", "1"}, {"please_rate_pop_up", "1"}};
    using game::RatePromptPage;
    // A row per bar: the prompt comes up with it, the back key takes it away and game time runs
    // again; declined, it asks no more, in this run or the next.
    for (const char* bar : {"like", "rate"})
    {
        SCOPED_TRACE(bar);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Start("HomeScene");
        if (PageUp(State(), "DailyRewardPage"))
            Collect();
        if (std::string(bar) == "rate") // the like bar answered first: the rating bar follows
        {
            ASSERT_TRUE(RatePromptPage::ShowRatePopup());
            game.Wait(0.5f);
            ASSERT_EQ(game.Press("YesButton"), "");
            game.Wait(0.5f);
        }
        ASSERT_TRUE(RatePromptPage::ShowRatePopup());
        game.Wait(0.5f);
        ASSERT_EQ(State()["ratePrompt"]["bar"], bar);
        eng::Input::InjectBackKey();
        game.Wait(0.5f);
        const json s = State();
        EXPECT_FALSE(PageUp(s, "RatePromptPage")) << s.dump();
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
        EXPECT_EQ(eng::Settings::Get().GetInt(RatePromptPage::GAME_RATED, 0), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(RatePromptPage::ShowRatePopup());
        game.Stop();
        Start("HomeScene");
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(RatePromptPage::ShowRatePopup());
        game.Stop();
    }
}

TEST_F(ScreensTest, SoundSwitchedOffInSettingsPlaysNothingMoreEvenAfterARestart)
{
    Start("HomeScene");
    Collect();
    ASSERT_EQ(game.Press("SettingsButton"), "");
    game.Wait(0.5f);
    json s = State();
    EXPECT_EQ(s["settings"]["soundOff"], json::array({false, false}));
    EXPECT_EQ(s["settings"]["vibrateOff"], json::array({false, false}));

    ASSERT_EQ(game.Press("SoundButton"), "");
    s = State();
    EXPECT_EQ(s["settings"]["soundOff"], json::array({true, true})) << "both layouts show the same state";
    EXPECT_EQ(eng::Settings::Get().GetInt("SOUND_ON", 1), 0);
    eng::Audio::ClearPlayLog();
    ASSERT_EQ(game.Press("CloseButton"), "");
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("LevelButton"), "");
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("LevelButton1"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["level"].is_object(); }, 3));
    ASSERT_GE(WinLiveLevel(game), 0);
    EXPECT_TRUE(eng::Audio::PlayLog().empty()) << eng::Audio::PlayLog().front().clipName;

    game.Stop();
    Start(); // the level won: the game opens on the home scene
    ASSERT_EQ(State()["scene"], "HomeScene");
    eng::Audio::ClearPlayLog();
    ASSERT_EQ(game.Press("SettingsButton"), "");
    game.Wait(0.5f);
    EXPECT_TRUE(eng::Audio::PlayLog().empty());
    EXPECT_EQ(State()["settings"]["soundOff"], json::array({true, true}));
    ASSERT_EQ(game.Press("SoundButton"), ""); // on again: sounds play
    ASSERT_EQ(game.Press("VibrateButton"), "");
    EXPECT_FALSE(eng::Audio::PlayLog().empty());
}

TEST_F(ScreensTest, SwitchingVibrationOnVibratesOnceAndOffDropsEveryRequest)
{
    Start("HomeScene");
    Collect();
    ASSERT_EQ(game.Press("SettingsButton"), "");
    game.Wait(0.5f);
    eng::Haptics::ClearLog();
    ASSERT_EQ(game.Press("VibrateButton"), "");
    EXPECT_EQ(State()["settings"]["vibrateOff"], json::array({true, true}));
    EXPECT_EQ(eng::Settings::Get().GetInt("QV_VIBRATE", 1), 0);
    auto felt = []
    {
        const auto& log = eng::Haptics::Log();
        return std::count_if(log.begin(), log.end(), [](const eng::HapticRecord& r) { return !r.suppressed; });
    };
    eng::Haptics::Vibrate(); // as a won level does
    EXPECT_EQ(felt(), 0);
    ASSERT_EQ(game.Press("VibrateButton"), "");
    EXPECT_EQ(State()["settings"]["vibrateOff"], json::array({false, false}));
    EXPECT_EQ(felt(), 1);
}

TEST_F(ScreensTest, TheLevelListShowsStarsAfterARestartAndSaysWhyALevelIsClosed)
{
    Start();
    ASSERT_EQ(WinLiveLevel(game), 0); // a crown
    ASSERT_EQ(WinLiveLevel(game), 1);
    game.Stop();
    Start();
    ASSERT_EQ(State()["scene"], "HomeScene");
    Collect();
    json s = State();
    EXPECT_EQ(s["home"]["stars"], 4);
    EXPECT_EQ(s["home"]["crowns"], 2);
    EXPECT_EQ(s["home"]["nextLevel"], 3);
    ASSERT_EQ(game.Press("LevelButton"), "");
    game.Wait(0.5f);
    s = State()["levelList"];
    ASSERT_TRUE(s.is_object()) << State().dump();
    EXPECT_EQ(s["tab"], "classic");
    EXPECT_EQ(s["block"], 0);
    ASSERT_EQ(s["items"].size(), 16u);
    struct Item
    {
        int id, stars;
        bool locked;
    } items[] = {{0, 3, false}, {1, 3, false}, {2, 0, false}, {3, 0, true}, {15, 0, true}};
    for (const Item& it : items)
    {
        const json& j = s["items"][it.id];
        EXPECT_EQ(j["id"], it.id);
        EXPECT_EQ(j["stars"], it.stars) << "level " << it.id;
        EXPECT_EQ(j["locked"], it.locked) << "level " << it.id;
        EXPECT_EQ(j["new"], false);
    }

    // A closed level of the open block, then one of the next block whose condition does not hold.
    ASSERT_EQ(game.Press("LevelButton4"), "");
    EXPECT_EQ(State()["popup"], "Pass The Previous Level To Unlock");
    EXPECT_EQ(State()["scene"], "HomeScene");
    game.Wait(2.5f); // a transient message goes by itself
    EXPECT_TRUE(State()["popup"].is_null());

    // A level of a special block that is still closed: the block's condition, until a tap.
    ASSERT_EQ(game.Press("SpecialButton"), "");
    game.Wait(0.3f);
    s = State()["levelList"];
    EXPECT_EQ(s["tab"], "special");
    EXPECT_EQ(s["block"], 0);
    ASSERT_FALSE(s["items"].empty());
    EXPECT_TRUE(s["items"][0]["locked"].get<bool>());
    ASSERT_EQ(game.Press("LevelButtonS0-1"), "");
    ASSERT_TRUE(State()["popup"].is_string());
    EXPECT_NE(State()["popup"].get<std::string>().find("to unlock"), std::string::npos) << State()["popup"];
    game.Wait(0.6f);
    game.Swipe({0, 0}, {0, 0}, 0.05f);
    game.Wait(1.2f);
    EXPECT_TRUE(State()["popup"].is_null());
    ASSERT_EQ(game.Press("ClassicButton"), "");
    game.Wait(0.3f);

    // An open level plays.
    ASSERT_EQ(game.Press("LevelButton3"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["level"].is_object(); }, 3))
        << State().dump();
    EXPECT_EQ(State()["level"]["id"], 2);
}

TEST_F(ScreensTest, APlayerGoesFromTheFirstLaunchThroughTwoLevelsTheListHomeAndSettingsAndARestartKeepsItAll)
{
    Start(); // a first launch opens on level 1
    ASSERT_EQ(State()["level"]["id"], 0) << State().dump();

    // Level 1 won: the end-of-level page with the block's meter at the won level.
    ASSERT_EQ(WinToEndOfLevel(game), 0);
    json s = State();
    ASSERT_TRUE(s["endGame"].is_object()) << s.dump();
    EXPECT_EQ(s["endGame"]["progress"]["text"], "1/16");
    EXPECT_EQ(s["endGame"]["buttons"], json::array({"BackButton", "ReplayButton", "NextButton"}));
    EXPECT_FALSE(PageUp(s, "HudPage")) << "the HUD goes with the cut";
    ASSERT_TRUE(GoOnFrom(game, 0));
    EXPECT_EQ(State()["level"]["id"], 1);
    EXPECT_TRUE(PageUp(State(), "HudPage"));

    // Level 2 lost (a thin edge off the top): the same level again, nothing counted.
    game.Wait(3.5f);
    s = State();
    float top = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& p : s["object"]["outline"])
    {
        top = std::max(top, p[1].get<float>());
        left = std::min(left, p[0].get<float>());
        right = std::max(right, p[0].get<float>());
    }
    game.Swipe({left - 1, top - 0.25f}, {right + 1, top - 0.25f});
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["cut"].is_object() && st["cut"]["finished"]; }, 3))
        << State().dump();
    EXPECT_FALSE(State()["cut"]["win"].get<bool>());
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["cut"].is_null() && st["level"].is_object(); }, 5))
        << State().dump();
    s = State();
    EXPECT_EQ(s["level"]["id"], 1) << "a lost level starts again";
    EXPECT_TRUE(s["endGame"].is_null());
    EXPECT_EQ(s["totals"]["stars"], 2) << "one crown";

    // Level 2 won, then back to the level list from its end-of-level page.
    ASSERT_EQ(WinToEndOfLevel(game), 1);
    EXPECT_EQ(State()["endGame"]["progress"]["text"], "2/16");
    ASSERT_EQ(game.Press("BackButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["levelList"].is_object(); }, 2))
        << State().dump();
    game.Wait(0.5f);
    s = State()["levelList"];
    EXPECT_EQ(s["items"][1]["stars"], 3);
    EXPECT_FALSE(s["items"][2]["locked"].get<bool>());
    EXPECT_TRUE(s["items"][3]["locked"].get<bool>());

    // A closed level is refused with the reason; an open one plays.
    ASSERT_EQ(game.Press("LevelButton4"), "");
    EXPECT_EQ(State()["popup"], "Pass The Previous Level To Unlock");
    EXPECT_TRUE(State()["levelList"].is_object()) << "the list stays";
    game.Wait(2.5f);
    ASSERT_EQ(game.Press("LevelButton3"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["level"].is_object() && PageUp(st, "HudPage"); }, 4))
        << State().dump();
    EXPECT_EQ(State()["level"]["id"], 2);

    // Home: in classic play the HUD's way out is the level list, and the list's back button leads
    // home (the HUD's home button is Fire mode's).
    EXPECT_FALSE(Pressable(State(), "HomeButton"));
    ASSERT_EQ(game.Press("BackButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["levelList"].is_object(); }, 2));
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("BackButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["scene"] == "HomeScene" && st["fade"] == 0.0; }, 4))
        << State().dump();
    if (PageUp(State(), "DailyRewardPage"))
        Collect(); // the day's first visit of the home scene
    const json totals = State()["home"];
    EXPECT_EQ(totals["stars"], 4);
    EXPECT_EQ(totals["crowns"], 2);
    EXPECT_EQ(totals["nextLevel"], 3);

    // Sound off in the settings: nothing is heard any more, in this run or the next.
    ASSERT_EQ(game.Press("SettingsButton"), "");
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("SoundButton"), "");
    EXPECT_EQ(State()["settings"]["soundOff"], json::array({true, true}));
    eng::Audio::ClearPlayLog();
    ASSERT_EQ(game.Press("CloseButton"), "");
    game.Wait(0.5f);
    ASSERT_EQ(game.Press("PlayLevelButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& st) { return st["level"].is_object() && st["scene"] == "IngameScene"; }, 4));
    ASSERT_EQ(WinToEndOfLevel(game), 2);
    EXPECT_TRUE(eng::Audio::PlayLog().empty()) << eng::Audio::PlayLog().front().clipName;
    const json won = State()["totals"];

    // The program restarts: the same totals, and the level list shows the stars earned.
    game.Stop();
    Start();
    s = State();
    ASSERT_EQ(s["scene"], "HomeScene");
    EXPECT_FALSE(PageUp(s, "DailyRewardPage")) << "the day's hint was collected";
    EXPECT_EQ(s["totals"], won);
    EXPECT_EQ(s["home"]["stars"], won["stars"]);
    EXPECT_EQ(s["home"]["nextLevel"], 4);
    ASSERT_EQ(game.Press("LevelButton"), "");
    game.Wait(0.5f);
    s = State()["levelList"];
    ASSERT_TRUE(s.is_object()) << State().dump();
    for (int id : {0, 1, 2})
        EXPECT_EQ(s["items"][id]["stars"], 3) << "level " << id;
    EXPECT_FALSE(s["items"][3]["locked"].get<bool>());
    EXPECT_TRUE(s["items"][4]["locked"].get<bool>());
    EXPECT_TRUE(eng::Audio::PlayLog().empty()) << eng::Audio::PlayLog().front().clipName;
}

TEST_F(ScreensTest, TheBackKeyClosesPopupsStepsBackAndOnTheHomePageAsksBeforeLeaving)
{
    Start("HomeScene");
    Collect();
    auto back = [&]
    {
        eng::Input::InjectBackKey();
        game.Wait(0.5f);
        return State();
    };
    ASSERT_EQ(game.Press("SettingsButton"), "");
    game.Wait(0.5f);
    EXPECT_FALSE(PageUp(back(), "SettingsPage"));
    ASSERT_EQ(game.Press("LevelButton"), "");
    game.Wait(0.5f);
    json s = back();
    EXPECT_TRUE(s["levelList"].is_null());
    EXPECT_TRUE(s["home"].is_object()) << s.dump();

    // On the home page: a question with two answers; the back key again is "Cancel".
    s = back();
    ASSERT_TRUE(s["messageBox"].is_object()) << s.dump();
    EXPECT_EQ(s["messageBox"]["buttons"], json::array({"Quit", "Cancel"}));
    s = back();
    EXPECT_TRUE(s["messageBox"].is_null());
    EXPECT_FALSE(game.quitRequested());
    back();
    ASSERT_EQ(game.Press("SecondaryButton"), "");
    EXPECT_TRUE(game.quitRequested());
}

TEST_F(ScreensTest, AMessageBoxWithOneSideAnswerCentresItAndItsBackdropGivesThePrimaryAnswer)
{
    Start("HomeScene");
    Collect();
    struct Receiver : game::Page
    {
        std::vector<std::pair<game::MessageResult, std::string>> heard;
        void OnMessageReceiver(game::MessageResult r, const std::string& id) override { heard.emplace_back(r, id); }
    };
    eng::GameObject* go = eng::GameObject::Create("Receiver");
    auto* receiver = go->AddComponent<Receiver>();
    using game::MessageResult;
    game::MessageBoxPage* box = game::MessageBoxPage::Find();
    ASSERT_NE(box, nullptr);
    box->ShowMessage("TITLE", "Text", MessageResult::OK, MessageResult::CANCEL, MessageResult::INVALID, receiver, "a");
    game.Wait(0.5f);
    const eng::Vector2 middle = (box->SecondaryButtonPlace() + box->TertiaryButtonPlace()) * 0.5f;
    EXPECT_EQ(box->parts().secondaryButton->anchoredPosition(), middle);
    EXPECT_FALSE(box->parts().tertiaryButton->gameObject()->activeSelf());
    EXPECT_EQ(State()["messageBox"]["buttons"], json::array({"OK", "Cancel"}));
    auto* backdrop = box->transform()->Find("DarkPanel")->GetComponent<eng::Button>();
    box->OnButtonClicked(backdrop);
    ASSERT_EQ(receiver->heard.size(), 1u);
    EXPECT_EQ(receiver->heard[0].first, MessageResult::OK);
    EXPECT_EQ(receiver->heard[0].second, "a");
    EXPECT_FALSE(box->IsEnabled());

    box->ShowMessage("TITLE", "Text", MessageResult::OK, MessageResult::YES, MessageResult::NO, receiver, "b");
    game.Wait(0.5f);
    EXPECT_EQ(box->parts().secondaryButton->anchoredPosition(), box->SecondaryButtonPlace());
    EXPECT_EQ(box->parts().tertiaryButton->anchoredPosition(), box->TertiaryButtonPlace());
    ASSERT_EQ(game.Press("TertiaryButton"), "");
    ASSERT_EQ(receiver->heard.size(), 2u);
    EXPECT_EQ(receiver->heard[1].first, MessageResult::NO);
}

namespace
{

// Pixel (x, y) of an image (top row first) as a colour distance from another pixel.
int ColourDistance(const eng::Image& a, int ax, int ay, const eng::Image& b, int bx, int by)
{
    const uint8_t *p = a.At(ax, ay), *q = b.At(bx, by);
    int d = 0;
    for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(int(p[c]) - int(q[c])));
    return d;
}

// The box of an image's drawn triangles, in its local units.
eng::Rect DrawnBox(const eng::UiImage& image)
{
    std::vector<eng::UiVertex> v;
    std::vector<int> idx;
    image.BuildGeometry(v, idx);
    if (v.empty())
        return {};
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (const eng::UiVertex& p : v)
    {
        x0 = std::min(x0, p.pos.x), x1 = std::max(x1, p.pos.x);
        y0 = std::min(y0, p.pos.y), y1 = std::max(y1, p.pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void CollectMeters(eng::Transform* t, std::vector<std::pair<eng::UiImage*, eng::UiImage*>>& out)
{
    for (size_t i = 0; i < t->childCount(); ++i)
    {
        eng::Transform* c = t->GetChild(i);
        auto* fill = c->GetComponent<eng::UiImage>();
        if (fill && fill->type == eng::ImageType::Filled && fill->fillMethod == eng::FillMethod::Horizontal)
            if (eng::Transform* back = t->Find(c->gameObject()->name() + "Back"))
                out.emplace_back(fill, back->GetComponent<eng::UiImage>());
        CollectMeters(c, out);
    }
}

} // namespace

// A wide desktop window: the scene's background runs to both edges of the window (no band of
// another colour beside the page), and a popup's dark backdrop darkens all of it alike.
TEST_F(ScreensTest, AWideWindowShowsTheBackgroundToBothEdgesAndABackdropDarkensAllOfIt)
{
    std::string error;
    ASSERT_TRUE(game.Start({.width = 1280, .height = 720, .dataDir = dataDir, .scene = "HomeScene"}, error)) << error;
    game.Wait(1.0f);
    ASSERT_TRUE(PageUp(State(), "DailyRewardPage")) << State().dump();
    auto& dev = eng::RenderDevice::Get();
    // The background's colour changes from top to bottom only: on one row, the window's edges
    // and a point beside the page's content show the same colour.
    const int y = 690, left = 3, right = 1276, beside = 300;
    auto expectOneRow = [&](const eng::Image& shot, const char* what)
    {
        ASSERT_EQ(shot.w, 1280) << what;
        EXPECT_LE(ColourDistance(shot, left, y, shot, beside, y), 2) << what;
        EXPECT_LE(ColourDistance(shot, right, y, shot, beside, y), 2) << what;
    };
    const eng::Image dimmed = dev.ReadPixels();
    expectOneRow(dimmed, "home scene under the reward page");
    Collect();
    game.Wait(0.5f);
    const eng::Image home = dev.ReadPixels();
    expectOneRow(home, "home scene");
    EXPECT_GT(ColourDistance(home, left, y, dimmed, left, y), 40) << "the backdrop leaves the window's edge bright";

    ASSERT_EQ(game.LoadScene("SelectLevelScene"), "");
    game.Wait(0.5f);
    expectOneRow(dev.ReadPixels(), "level list");
}

// Every progress meter of the menus (the blocks' meters, the Fire-mode lock popup's bars) fills
// its own track from the track's left end: from a sixteenth to full, the fill is the track cut
// off at the amount, never a piece of its own beside it.
TEST_F(ScreensTest, AProgressMeterFillsItsOwnTrackFromItsLeftEndAtAnyAmount)
{
    Start("SelectLevelScene");
    std::vector<std::pair<eng::UiImage*, eng::UiImage*>> meters;
    CollectMeters(game::PageHandler::Find()->transform(), meters);
    ASSERT_GE(meters.size(), 8u + 3u + 2u);
    for (auto [fill, back] : meters)
    {
        const std::string name =
            fill->gameObject()->name() + " of " + fill->transform()->parent()->gameObject()->name();
        ASSERT_NE(back, nullptr) << name;
        const eng::Rect track = DrawnBox(*back);
        for (float amount : {1.0f / 16, 0.5f, 15.0f / 16, 1.0f})
        {
            fill->SetFillAmount(amount);
            const eng::Rect f = DrawnBox(*fill);
            EXPECT_NEAR(f.x, track.x, 0.01f) << name << " at " << amount;
            EXPECT_NEAR(f.y, track.y, 0.01f) << name << " at " << amount;
            EXPECT_NEAR(f.height, track.height, 0.01f) << name << " at " << amount;
            EXPECT_NEAR(f.width, track.width * amount, 0.01f) << name << " at " << amount;
        }
    }
}

// A special block's level count comes from the catalogue (one has nine): every item of every
// block panel lies inside the panel's grid, however many levels the block has.
TEST_F(ScreensTest, EveryLevelItemLiesInsideItsBlockPanel)
{
    Start("SelectLevelScene");
    auto* list = game::PageHandler::Find()->GetMenu<game::LevelListPage>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->SpecialBlocks().size(), 3u);
    size_t mostItems = 0;
    for (const auto* blocks : {&list->ClassicBlocks(), &list->SpecialBlocks()})
        for (const auto& ref : *blocks)
        {
            game::LevelBlockPanel* panel = ref.Get();
            ASSERT_NE(panel, nullptr);
            const eng::RectTransform* grid = panel->parts().list.Get();
            ASSERT_NE(grid, nullptr);
            const eng::Vector2 area = grid->sizeDelta();
            mostItems = std::max(mostItems, panel->Items().size());
            for (const auto& itemRef : panel->Items())
            {
                const auto* item = itemRef.Get()->GetComponent<eng::RectTransform>();
                const float scale = item->transform()->localScale().x;
                const eng::Vector2 half = item->sizeDelta() * (scale * 0.5f), at = item->anchoredPosition();
                const std::string name = item->gameObject()->name();
                EXPECT_GE(at.x - half.x, -area.x * 0.5f) << name;
                EXPECT_LE(at.x + half.x, area.x * 0.5f) << name;
                // Items hang from the grid's top edge (anchored at the top, y downwards).
                EXPECT_LE(at.y + half.y, 0.01f) << name;
                EXPECT_GE(at.y - half.y, -area.y - 0.01f) << name;
            }
        }
    EXPECT_GT(mostItems, 8u) << "no block with more levels than two rows of four";
}
