/*
 * Looks up a special block's levels and works out its progress. The block stores no count of its
 * own: the progress methods ask the ProgressStore anew through GetNumberOfLevelFinished on each
 * call.
 */
#include "progress/ChallengeGroup.h"

#include "framework/TextCatalog.h"

#include "progress/ProgressStore.h"

#include <algorithm>

namespace game
{

const LevelEntry* ChallengeGroup::GetObj(int levelID) const
{
    for (const auto& o : levels)
        if (o.id == levelID)
            return &o;
    return nullptr;
}

int ChallengeGroup::GetNumberOfLevelFinished() const
{
    const ProgressStore* s = ProgressStore::Find();
    if (!s)
        return 0;
    return static_cast<int>(
        std::count_if(levels.begin(), levels.end(), [s](const LevelEntry& o) { return s->IsLevelFinished(o.Key()); }));
}

bool ChallengeGroup::IsFinished() const
{
    // Without the empty test, 0 finished of 0 levels would count as finished.
    return !levels.empty() && GetNumberOfLevelFinished() == static_cast<int>(levels.size());
}

float ChallengeGroup::GetProgressPercentage() const
{
    // Keeps the division below from dividing by zero.
    if (levels.empty())
        return 0;
    return std::clamp(static_cast<float>(GetNumberOfLevelFinished()) / static_cast<float>(levels.size()), 0.0f, 1.0f);
}

std::string ChallengeGroup::GetProgressString() const
{
    return fw::Tr("BLOCK_PROGRESS", {std::to_string(GetNumberOfLevelFinished()), std::to_string(levels.size())});
}

} // namespace game
