// The ways to play: the classic level run, the Fire run against the clock, and the daily
// challenge.
#pragma once

namespace game
{

enum class PlayMode
{
    ClassicMode = 0,
    FireMode = 1,
    DailyChallenge = 2,
};

// The key of the mode's name as the in-game screen shows it over the play field.
constexpr const char* ModeCaption(PlayMode mode)
{
    switch (mode)
    {
    case PlayMode::ClassicMode:
        return "MODE_CLASSIC";
    case PlayMode::FireMode:
        return "MODE_ENDLESS";
    case PlayMode::DailyChallenge:
        return "MODE_DAILY";
    }
    return "";
}

} // namespace game
