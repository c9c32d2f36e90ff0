// What the hint button does when the player presses it: a free hint when the player holds one
// (spent and saved at once), otherwise a rewarded video for the hint, whose reward shows the
// line later. A level whose object has no perfect cut to show costs nothing.
#pragma once

namespace game
{

class LevelController;

enum class HintAsk
{
    FreeHint,      // one free hint spent; the line shows
    Video,         // a video for the hint is on screen
    NoVideo,       // no video ready: the player has been told so
    NothingToShow, // no live object with a perfect cut, or its hint already shows
};

HintAsk OnHintButtonClicked(LevelController* level);

// The hint can be shown on the level's live object, and does not show yet.
bool HintAvailable(const LevelController* level);

} // namespace game
