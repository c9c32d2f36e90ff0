// An object's difficulty band in the endless timed mode.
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

    int m_diff = 0;

    // True when this object's band serves the given difficulty band.
    bool IsInRange(int diff) const { return m_diff == diff; }
    static float GetDiffFromScore(int score) { return static_cast<float>(score) / GetMaxLevel(); }
    static int GetMaxLevel() { return 42; }
    static bool IsMaxDiff(int band) { return band > 6; }
    static bool IsMaxDiff(float diff) { return diff >= DIFF_MAX; }
    static int GetOverMaxDiff(float diff) { return static_cast<int>((diff - DIFF_MAX) / DIFF_STEP); }
};

} // namespace game
