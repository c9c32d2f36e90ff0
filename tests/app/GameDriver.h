// Helpers for the end-to-end tests: the game's state, waiting for a condition, and winning the
// live level the way a player who knows the perfect line would.
#pragma once

#include "app/Harness.h"
#include "platform/core/StateReport.h"
#include "progress/GameClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace driver
{

using nlohmann::json;

inline json State() { return eng::StateReport::Get().Build(); }

// A data folder of its own: other runs on the machine may be playing at the same time.
inline std::string MakeDataDir(const char* tag)
{
    std::string dir = (std::filesystem::temp_directory_path() / (std::string("tovara-") + tag + "-XXXXXX")).string();
    return ::mkdtemp(dir.data()) ? dir : std::string();
}

// A test's game and a data folder of its own, removed after the test.
struct GameTest : ::testing::Test
{
    Harness game;
    std::string dataDir;

    explicit GameTest(const char* tag) : dataDir(MakeDataDir(tag)) {}
    void SetUp() override { ASSERT_FALSE(dataDir.empty()); }
    void TearDown() override
    {
        game.Stop();
        std::filesystem::remove_all(dataDir);
    }
};

// A game test on a fixed day (4 May 2026), so that the day's gift and the daily challenge come
// the same way in every run.
struct FixedDayGameTest : GameTest
{
    using GameTest::GameTest;
    void SetUp() override
    {
        GameTest::SetUp();
        game::GameClock::SetNow(game::GameClock::LocalDate(2026, 5, 4));
    }
    void TearDown() override
    {
        GameTest::TearDown();
        game::GameClock::SetNow(std::nullopt);
    }
};

// Frames until the condition holds; false after `seconds` of game time.
inline bool RunUntil(Harness& game, const std::function<bool(const json&)>& done, float seconds)
{
    for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
    {
        game.Frame();
        if (done(State()))
            return true;
    }
    return false;
}

inline bool PageUp(const json& s, const std::string& page)
{
    const json& pages = s["pages"];
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

inline bool Pressable(const json& s, const std::string& button)
{
    const json& buttons = s["buttons"];
    return buttons.is_array() && std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// Frames until the condition holds, pressing the end-of-level page's "NextButton" whenever it is
// offered; false after `seconds` of game time.
inline bool RunPressingNext(Harness& game, const std::function<bool(const json&)>& done, float seconds)
{
    for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
    {
        game.Frame();
        const json s = State();
        if (done(s))
            return true;
        if (Pressable(s, "NextButton"))
        {
            game.Wait(0.5f); // the button slides in
            if (const std::string e = game.Press("NextButton"); !e.empty())
            {
                ADD_FAILURE() << e;
                return false;
            }
        }
    }
    return false;
}

// A swipe through the live object's perfect points, once it has slid in (and a first-time
// player's tutorial has let go). Returns the live level's id, or -1 (with a test failure).
inline int CutPerfectly(Harness& game)
{
    game.Wait(3.5f);
    const json s = State();
    if (!s["object"].is_object() || !s["object"]["perfect"].is_array())
    {
        ADD_FAILURE() << "no live object to cut: " << s.dump();
        return -1;
    }
    auto point = [](const json& p) { return eng::Vector2{p[0].get<float>(), p[1].get<float>()}; };
    const eng::Vector2 a = point(s["object"]["perfect"][0]), b = point(s["object"]["perfect"][1]);
    const eng::Vector2 d = (b - a).Normalized();
    game.Swipe(a - d * 1.0f, b + d * 1.0f);
    return s["level"]["id"].get<int>();
}

// Wins the live level and runs until its end-of-level page offers "NextButton" and the win's
// flow has had its turn (the rating prompt may be up over the page). Returns the level's id, or
// -1 (with a test failure).
inline int WinToEndOfLevel(Harness& game)
{
    const int id = CutPerfectly(game);
    if (id < 0)
        return -1;
    auto offered = [](const json& st)
    {
        const json& buttons = st["endGame"].is_object() ? st["endGame"]["buttons"] : json::array();
        return std::find(buttons.begin(), buttons.end(), "NextButton") != buttons.end();
    };
    if (!RunUntil(game, offered, 12))
    {
        ADD_FAILURE() << "level " << id << " offered no next button: " << State().dump();
        return -1;
    }
    game.Wait(0.5f); // the button slides in; the rating prompt has its turn
    return id;
}

// Presses the end-of-level page's "NextButton" and runs until a level other than `won` is live.
inline bool GoOnFrom(Harness& game, int won)
{
    if (const std::string e = game.Press("NextButton"); !e.empty())
    {
        ADD_FAILURE() << e << ": " << State().dump();
        return false;
    }
    return RunUntil(
        game, [won](const json& st) { return st["level"].is_object() && st["level"]["id"] != won; }, 4);
}

// Cuts the live object through its perfect points and runs until the next level is live (the
// end-of-level page's "NextButton" pressed once it shows). Returns the id of the level that was
// won, or -1 (with a test failure) when nothing moved on.
inline int WinLiveLevel(Harness& game)
{
    const int id = CutPerfectly(game);
    if (id < 0)
        return -1;
    const bool next = RunPressingNext(
        game, [id](const json& st) { return st["level"].is_object() && st["level"]["id"] != id; }, 16);
    if (!next)
    {
        ADD_FAILURE() << "level " << id << " did not move on: " << State().dump();
        return -1;
    }
    return id;
}

} // namespace driver
