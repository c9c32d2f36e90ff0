/*
 * Steps the objects' speed up by whole tenths of difficulty as the run's score grows, and checks
 * bands through the level catalogue.
 */
#include "gameplay/EndlessDifficulty.h"

#include "progress/LevelCatalogue.h"

#include <algorithm>

namespace game
{

bool EndlessDifficulty::IsInRange(float diff) const { return LevelCatalogue::BandAccepts(m_band, diff); }

float EndlessDifficulty::SpeedFactorForScore(int score)
{
    const int n = GetOverMaxDiff(GetDiffFromScore(score));
    if (n < 0)
        return 1;
    // The cast above drops the fraction: score 50 is difficulty 1.19, so n is 4 and the factor
    // 1.14.
    return std::min(1 + static_cast<float>(n) / 5 * 0.175f, MAX_SPEED_FACTOR);
}

} // namespace game
