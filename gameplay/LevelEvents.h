// What the level controller tells the screens around it, and what it asks of them. The
// in-game scene hands the controller one object implementing this (LevelScreens, in
// screens/); tests hand it their own. Every method has a default that keeps the flow going
// with no screen at all, so a scene without pages still plays.
//
// Adding a page the level talks to: give it an event here (a virtual with a harmless
// default), raise the event from the controller or the mode rules, and implement it in
// LevelScreens. The controller never includes a page's header.
#pragma once

#include "gameplay/DailyRun.h"
#include "gameplay/LevelResult.h"

#include <string>

namespace game
{

class CuttableObject;

class LevelEvents
{
  public:
    virtual ~LevelEvents() = default;

    // ---- Raised by the level controller ----

    // Play has started (or restarted in place): the pages go, the HUD comes.
    virtual void PlayStarted() {}
    // A cut has ended the level, won or lost: the HUD goes.
    virtual void PlayEnded() {}
    // A new object has been placed and can be aimed at (the hint button may offer a hint; the
    // end-of-level page learns whether a win of it would add progress).
    virtual void ObjectPlaced(const CuttableObject&) {}
    // The hint line now shows on the live object (the hint button steps aside).
    virtual void HintShown() {}
    // The attempt at the live object is over, won or lost (the hint button steps aside until
    // the next object).
    virtual void AttemptOver(bool /*won*/) {}
    // A won level's stars are on screen. True when an end-of-level page takes over: the page
    // then moves on itself (LevelController::Next, Replay or GotoMenu), and the flow waits
    // while EndOfLevelPageHolds() (the page's progress step, the reward it opened) before it
    // checks unlocks. False: the flow moves on to the next level by itself.
    virtual bool OpenEndOfLevelPage(const LevelResult&) { return false; }
    virtual bool EndOfLevelPageHolds() const { return false; }
    // The won level was the last unfinished one of its block: the block's reward (a free hint).
    virtual void BlockFinished(const LevelResult&) {}
    // True while the reward page holds the flow.
    virtual bool RewardPageHolds() const { return false; }
    // After every won classic level, once the unlocks are checked: the rating prompt's turn.
    virtual void OfferRating() {}
    // The player is done with this run of levels (the last level of the catalogue is won, the
    // last level of a special block is won, or the menu was asked for). Without a level list
    // the player goes home.
    virtual void OpenLevelList() {}
    // A short message for the text popup ("ADS NOT AVAILABLE!").
    virtual void ShowText(const std::string&) {}

    // ---- The endless run ----

    // Whether a rewarded video could be shown now (a lost run may then offer its revive).
    virtual bool VideoReady() const { return false; }
    // A lost run may be saved: the revive panel comes up. The flow waits while it holds.
    virtual void OfferRevive() {}
    virtual bool RevivePanelHolds() const { return false; }
    // A run ended with `score` (the best is now `best`; `newBest`: the score beat the best
    // there was before the run, a tie does not); the next run already waits.
    virtual void FireRunOver(int /*score*/, int /*best*/, bool /*newBest*/) {}

    // ---- The daily challenge ----

    // A daily run's time ran out: its card (stars, the day's best and rank); the next run
    // already waits behind it.
    virtual void DailyRunOver(const DailyRunResult&) {}

    // ---- Answers the swipe line needs ----

    // True while a rewarded video is on screen: the swipe line ignores the fingers.
    virtual bool VideoOnScreen() const { return false; }
    // True while a modal page is open: new touches never start a line.
    virtual bool ModalPageOpen() const { return false; }
};

} // namespace game
