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

} // namespace game
