// Helpers for the end-to-end tests: the game's state, waiting for a condition, and winning the
// live level the way a player who knows the perfect line would.
#pragma once

#include "app/Harness.h"
#include "platform/core/StateReport.h"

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

// Cuts the live object through its perfect points and runs until the next level is live.
// Returns the id of the level that was won, or -1 (with a test failure) when nothing moved on.
inline int WinLiveLevel(Harness& game)
{
    game.Wait(3.5f); // the object slides in; a first-time player's tutorial holds input for 3 s
    const json s = State();
    if (!s["object"].is_object() || !s["object"]["perfect"].is_array())
    {
        ADD_FAILURE() << "no live object to cut: " << s.dump();
        return -1;
    }
    const int id = s["level"]["id"].get<int>();
    auto point = [](const json& p) { return eng::Vector2{p[0].get<float>(), p[1].get<float>()}; };
    const eng::Vector2 a = point(s["object"]["perfect"][0]), b = point(s["object"]["perfect"][1]);
    const eng::Vector2 d = (b - a).Normalized();
    game.Swipe(a - d * 1.0f, b + d * 1.0f);
    const bool next = RunUntil(
        game, [id](const json& st) { return st["level"].is_object() && st["level"]["id"] != id; }, 12);
    if (!next)
    {
        ADD_FAILURE() << "level " << id << " did not move on: " << State().dump();
        return -1;
    }
    return id;
}

} // namespace driver
