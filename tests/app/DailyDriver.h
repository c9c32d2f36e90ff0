// Playing the daily challenge in the real game for the end-to-end tests: from the home page
// into today's run, perfect cuts one object after another, and the run to its card.
#pragma once

#include "app/GameDriver.h"

#include <vector>

namespace driver
{

inline json Daily() { return State()["daily"]; }

// From the home page into today's run, its first object in place.
inline bool EnterDaily(Harness& game)
{
    if (const std::string e = game.Press("DailyChallengeButton"); !e.empty())
    {
        ADD_FAILURE() << e << ": " << State().dump();
        return false;
    }
    return RunUntil(
        game,
        [](const json& s)
        { return s["daily"].is_object() && s["daily"]["phase"] == "waiting" && s["object"].is_object(); },
        5);
}

// Cuts the live object through its perfect points once it has slid in, and runs until the next
// object is live or the run is over. The live object's level id, or -1 (with a failure).
inline int CutDailyObject(Harness& game)
{
    game.Wait(1.2f); // the object slides in
    const json s = State();
    if (!s["object"].is_object() || !s["daily"].is_object())
    {
        ADD_FAILURE() << "no daily object to cut: " << s.dump();
        return -1;
    }
    const int id = s["daily"]["object"];
    const int played = s["daily"]["played"];
    auto point = [](const json& p) { return eng::Vector2{p[0].get<float>(), p[1].get<float>()}; };
    const eng::Vector2 a = point(s["object"]["perfect"][0]), b = point(s["object"]["perfect"][1]);
    const eng::Vector2 d = (b - a).Normalized();
    game.Swipe(a - d, b + d, 0.05f);
    if (!RunUntil(
            game,
            [played](const json& st) { return st["daily"]["played"] > played || st["daily"]["endCard"].is_object(); },
            8))
    {
        ADD_FAILURE() << "the run did not move on from object " << id << ": " << State().dump();
        return -1;
    }
    return id;
}

// Perfect cuts until the count-down ends the run; the ids cut, in order. The card is up after.
inline std::vector<int> PlayDailyRun(Harness& game)
{
    std::vector<int> ids;
    for (int i = 0; i < 60 && !Daily()["endCard"].is_object(); ++i)
    {
        if (Daily()["phase"] == "timeUp" || Daily()["phase"] == "ended")
        {
            RunUntil(
                game, [](const json& st) { return st["daily"]["endCard"].is_object(); }, 5);
            break;
        }
        const int id = CutDailyObject(game);
        if (id < 0)
            break;
        ids.push_back(id);
    }
    if (!Daily()["endCard"].is_object())
        ADD_FAILURE() << "no card after the run: " << State().dump();
    return ids;
}

} // namespace driver
