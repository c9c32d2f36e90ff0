// What the screens ask of the level controller: the mirror of LevelEvents (in which the
// controller tells the screens what happened). The level controller implements it; a screen
// includes this header, never the controller's.
//
// Adding something a page asks of the level: give it a method here and implement it in the
// level controller.
#pragma once

#include "progress/LevelId.h"

namespace game
{

class LevelEvents;

class LevelCommands
{
  public:
    virtual ~LevelCommands() = default;

    // ---- Moving on ----

    // Plays `level` in place: it is chosen, and the level starts over with it.
    virtual void PlayLevel(const LevelId& level) = 0;
    // The level after the one played (or the level list, after the last one). Asked while a
    // won level's flow is still settling, it waits for the flow, so it finds what the win opens.
    virtual void Next() = 0;
    // The level played starts over (in a timed mode, the mode starts over in place).
    virtual void Replay() = 0;
    // The player is done with this run of levels: the level list (or home) comes.
    virtual void GotoMenu() = 0;
    // Whether the live object is the catalogue's final level.
    virtual bool IsEndLevel() const = 0;

    // ---- The ways to play ----

    // Switches the running level to the level run, or to the endless run.
    virtual void StartLevelMode() = 0;
    virtual void StartFireMode() = 0;
    // A revive video was watched to the end: the lost endless run goes on.
    virtual void Revive() = 0;
    // The endless run is over (no revive, or its video was not watched).
    virtual void EndFireRun() = 0;

    // ---- The hint and the swipe line ----

    // Shows the hint line through the live object's perfect points.
    virtual void ShowHint() = 0;
    // Whether the hint line shows (or is to show on the next object).
    virtual bool HintShowing() const = 0;
    // Drops the line being drawn; the next touch starts a new one.
    virtual void ResetDrawLine() = 0;

    // ---- The screens around the level ----

    // Connects the screens the controller tells what happened (null: none).
    virtual void SetEvents(LevelEvents* events) = 0;
    // The screens `events` go: the controller stops telling them (when they are the ones it tells).
    virtual void ReleaseEvents(const LevelEvents& events) = 0;
};

// The level in play: the in-game scene's level controller, or null outside a level.
LevelCommands* LevelInPlay();
// Chooses the level the next placement plays (a normal level also becomes the current one),
// with or without a level in play: the in-game scene opening next plays it.
void ChooseLevelToPlay(const LevelId& level);

} // namespace game
