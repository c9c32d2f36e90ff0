// The play state: everything that lives for a run of play rather than for one frame or one
// object. The menus write into it before the in-game scene opens (which mode, which level),
// and the in-game scene's level controller reads and updates it while the player plays (the
// pending hint, the tutorial step, the speed of the object's motions).
//
// There is one per running game, PlayState::Get() (a part of the game context); each start
// of the game makes a fresh one.
//
// Where things go: state that must outlive a restart of the level or a scene change belongs
// here; state of one placed object belongs on the level controller or the object. The Fire
// run (its score, streak, revive, time bar) is a member here, cleared by Reset() like the rest.
#pragma once

#include "gameplay/DailyRun.h"
#include "gameplay/FireRun.h"
#include "gameplay/PlayMode.h"
#include "progress/LevelId.h"

namespace game
{

class LevelController;

class PlayState
{
  public:
    PlayMode mode = PlayMode::ClassicMode;
    // The level the next placement plays; id -1: the last level the player has reached. The
    // classic rules clear it once the object is placed.
    LevelId chosen;
    // The last level of the catalogue was just won (its id, or -1): the level list opens on
    // the next start.
    int justFinishedLastLevel = -1;
    // A hint was bought for the level being played: its line shows again after a restart.
    bool hintActive = false;
    // Attempts lost in a row (the hint button wiggles from two on); a win or leaving the level
    // clears it.
    int lostInARow = 0;
    // The tutorial hand of this start: 0 none, 1 the first cut, 2 the hint.
    int tutorialStep = 0;
    // Multiplies the speed of every object motion; 1 during play, 0 until a level starts.
    float extraSpeedFactor = 0;
    // The endless timed run: its score, streak, revive and time bar. Its played ids outlive
    // the runs, so a new run does not start with the objects just seen.
    FireRun fire;
    // The daily challenge's run: today's objects, the stars, the count-down, the last result.
    DailyRun daily;
    // The in-game scene's level controller while one is awake.
    LevelController* level = nullptr;

    // Back to the state of a fresh start of the game.
    void Reset() { *this = PlayState{}; }

    // The running game's play state.
    static PlayState& Get();
};

} // namespace game
