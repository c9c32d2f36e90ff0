// The steps of one level in the level controller's flow, in the order they come.
#pragma once

namespace game
{

enum class LevelStep
{
    Placing,  // the old object moves out, the next one is made and moves in
    Aiming,   // the object is live: the player draws the swipe line
    Cutting,  // the cut is made: the pieces glide apart
    Counting, // the shares count up beside the pieces
    Result,   // the verdict, the stars and (after a win) the end-of-level page
    MovingOn, // Next or Replay was asked for; the flow starts over with Placing
};

} // namespace game
