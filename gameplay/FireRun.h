// The endless timed run: the score, the streak of perfect cuts, the level-progress display,
// the one revive a run may use, and the time bar. The level controller drives it: OnStart on
// the run's first swipe, the bar every frame of a running object, IncreaseScore after a won
// cut, StartNextObject when the next object comes, OnGameEnd after a failed cut or a
// time-out, Revive after a watched revive video, End and ResetMe when the run is over.
#pragma once

#include "gameplay/TimeBar.h"

#include <string>
#include <vector>

namespace game
{

enum class FirePhase
{
    Waiting, // the bar is full and waits for a swipe
    Running, // the bar counts
    Lost,    // an object failed; a revive may still save the run
    Ended,   // the run is over; it restarts after the loss sequence
};

const char* FirePhaseName(FirePhase);

// What a won cut brought.
struct FireGain
{
    int points = 0;
    int streak = 0;         // perfect cuts in a row, 0 after a good cut
    float speedFactor = 1;  // how fast the objects move now
    std::string pointsText; // "+{points}"
    std::string streakText; // "Perfect x{streak}", empty without a streak
};

// The run's progress display: a Fire level is 4.2 points.
struct FireProgress
{
    float fill = 0;
    int current = 1;
    int next = 2;
};

// What a lost object leads to.
enum class FireLoss
{
    OfferRevive, // show the revive panel after a short wait
    EndRun,      // the revive is used or no video is ready
};

class FireRun
{
  public:
    static constexpr int SCORE_MARKER = 45; // the share a cut needs to score
    static constexpr float REVIVE_OFFER_DELAY = 0.75f;
    static constexpr float RESTART_DELAY = 1.4f; // from the start of the loss to the restart

    bool reviveUsed = false; // this run has started its revive video
    float speedFactor = 1;
    FirePhase phase = FirePhase::Waiting;
    // The card after the last run is up: the next run waits behind it, its display hidden, so
    // what shows there is the card's score and not the new run's 0.
    bool endCardShown = false;
    TimeBar timeBar;

    FireRun() { ResetMe(); }

    // A swipe begins while the bar waits: the bar starts. False when it was already running.
    bool OnStart();
    // A won cut, perfect or not.
    FireGain IncreaseScore(bool isPerfect);
    // The next object after a win: the bar counts again after a short grace.
    void StartNextObject();
    // A failed cut or a time-out. The streak ends.
    FireLoss OnGameEnd(bool videoLoaded);
    // The revive video starts: no second revive in this run.
    void ReviveStarted() { reviveUsed = true; }
    // The revive video was watched: full bar waiting for a swipe; the score stays.
    void Revive();
    // The run is over (its score goes to the progress store's best).
    void End() { phase = FirePhase::Ended; }
    // A new run: score 0, revive available, bar full and waiting. The played ids stay.
    void ResetMe();
    int GetScore() const { return m_score; }
    // A run picked up at `score` (benchmarks and tests start there).
    void ResumeAt(int score) { m_score = score; }
    // Perfect cuts in a row.
    int streak() const { return m_perfectCount; }
    // The current stretch of the bar was started by a swipe.
    bool BarStarted() const { return m_started; }
    // The ids already played: the catalogue's draw adds to them and clears them once every
    // object was played. Kept across runs.
    std::vector<int>& played() { return m_played; }
    const std::vector<int>& played() const { return m_played; }
    FireProgress Progress() const { return ProgressFor(m_score); }

    static FireProgress ProgressFor(int score);
    // "best {best}", empty while there is no best above 0.
    static std::string BestText(int best);
    static std::string StreakText(int streak);
    static std::string TipText();

  private:
    int m_score = 0;
    std::vector<int> m_played;
    bool m_started = false;
    int m_perfectCount = 0;
};

} // namespace game
