// An object's difficulty band in the endless timed mode, and what the run's score makes of
// it: the band the next object comes from, and how fast the objects move.
#pragma once

#include "platform/core/Component.h"

namespace game
{

class EndlessDifficulty : public eng::Component
{
  public:
    static constexpr int DIFF_LEVEL_PER_STEP = 6;
    static constexpr float DIFF_MAX = 0.7f;
    static constexpr float DIFF_STEP = 0.1f;
    static constexpr float MAX_SPEED_FACTOR = 1.25f;

    // The band of difficulty this object serves (0 .. 9), by the level object's builder.
    void SetBand(int band) { m_band = band; }
    int band() const { return m_band; }

    // True when this object's band serves the difficulty `diff` (a score divided by 42): one
    // band per tenth, every band above 6 serving everything from 0.7 on.
    bool IsInRange(float diff) const;
    static float GetDiffFromScore(int score) { return static_cast<float>(score) / GetMaxLevel(); }
    static int GetMaxLevel() { return 42; }
    static int GetOverMaxDiff(float diff) { return static_cast<int>((diff - DIFF_MAX) / DIFF_STEP); }
    // How fast the objects move at a score: 1 up to 33, then 0.035 more for every tenth of
    // difficulty past 0.7, at most 1.25 (from 63 on).
    static float SpeedFactorForScore(int score);

  private:
    int m_band = 0;
};

} // namespace game
