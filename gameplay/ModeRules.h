// The rules of a way to play, as the level controller asks for them: which object comes next,
// whether the tutorial runs, how the count-up goes, what a win is worth and what comes after.
// The controller's flow is the same for every mode; where modes differ it asks its rules.
//
// This base holds what the timed modes share: the count-up runs at once with the timed
// sounds, and after the verdict the object just moves out (the mode's own rules then place the
// next one). ClassicRules (gameplay/ClassicRules.h) overrides it for the level run.
//
// Adding a mode (daily): derive its rules from this class in a file of its own,
// override what differs, and return them from MakeModeRules for its PlayMode. Its run state
// goes on the PlayState. The controller's core does not change.
#pragma once

#include "gameplay/LevelResult.h"
#include "gameplay/PlayMode.h"
#include "progress/LevelId.h"
#include "progress/LevelTemplate.h"

#include <memory>
#include <string>

namespace game
{

class CuttableObject;
class LevelEvents;
class PlayState;

// What a lost attempt leads to.
enum class LossNext
{
    Nothing,     // play just stops there
    Restart,     // the same level again, once the loss has been shown
    OfferRevive, // a revive video may save the run
    EndRun,      // the run is over
    NextObject,  // the object moves out and the next one comes in its place; the run goes on
};

// What comes after a level: another level, or the level list.
struct NextLevelChoice
{
    bool toLevelList = false;
    LevelId level; // when !toLevelList
};

class ModeRules
{
  public:
    explicit ModeRules(PlayMode mode) : m_mode(mode) {}
    virtual ~ModeRules() = default;

    PlayMode mode() const { return m_mode; }

    // The template of the object to place next; null when there is none (the scene then says
    // more levels are coming).
    virtual LevelTemplatePtr PickObject(PlayState&) { return nullptr; }
    // An object has just been placed (or none could be).
    virtual void ObjectPlaced(PlayState&) {}
    // Whether a start may bring the tutorial hand.
    virtual bool HasTutorial() const { return false; }
    // Whether a start right after the last level of the catalogue opens the level list.
    virtual bool OpensListAfterLastLevel() const { return false; }
    // Whether the count-up runs all at once instead of over a second.
    virtual bool CountsAtOnce() const { return true; }
    // The sound as the count-up begins, for a cut that wins and perhaps is perfect.
    virtual const char* CountSound(bool win, bool perfect) const;
    // Whether a verdict runs the result sequence (popups, stars, end-of-level page, moving
    // on); without it the object moves out as soon as its pieces are apart (after a win).
    virtual bool ShowsResult() const { return false; }
    // A level is won: keep what it earned.
    virtual void RecordWin(const LevelResult&) {}
    // The win's result has been shown: blocks that open now, open.
    virtual void AfterWin() {}
    // What follows the object `played`, asked by LevelController::Next.
    virtual NextLevelChoice Next(const CuttableObject& played, PlayState& play);
    // Whether the objects are the catalogue's levels: they keep records (stars, the replay
    // icon), show "Level #n" and are chosen by id. The timed modes' pool objects do not.
    virtual bool PlaysLevels() const { return false; }
    // A lost attempt; `videoReady`: a rewarded video could be shown now.
    virtual LossNext Lost(PlayState&, bool /*videoReady*/) { return LossNext::Nothing; }

    // ---- Timed play: a clock per object, scores, the next object in place ----

    // Whether objects are played against the clock, one after another in place.
    virtual bool Timed() const { return false; }
    // The mode starts (again): its run begins afresh.
    virtual void ModeEntered(PlayState&) {}
    // Every frame the object is aimed at: the clock runs. True once the time is up.
    virtual bool TimeIsUp(PlayState&) { return false; }
    // Every frame a swipe is being drawn: a clock that waits for the first swipe starts.
    virtual void Swiping(PlayState&) {}
    // A won cut, once its pieces are apart: it scores. The text that rises from the object
    // ("+2"), or empty.
    virtual std::string Scored(PlayState&, bool /*perfect*/) { return {}; }
    // The next object has taken the place of the last one, after a win or after a revive.
    virtual void ObjectRenewed(PlayState&, bool /*afterRevive*/) {}
    // The run is over: its score is kept.
    virtual void RunEnded(PlayState&) {}
    // Whether a run has been lost or has run out of time and waits for its end (RunEnded).
    virtual bool RunEndPending(const PlayState&) const { return false; }
    // Whether the end of a run shows as a lost attempt (the empty stars, the fail sound).
    virtual bool RunEndShowsLoss() const { return true; }
    // The next run waits: the card after the run that ended comes up.
    virtual void RunOver(PlayState&, LevelEvents&) {}

  private:
    PlayMode m_mode;
};

// The rules of a mode.
std::unique_ptr<ModeRules> MakeModeRules(PlayMode mode);

} // namespace game
