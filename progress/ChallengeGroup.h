// A special block: its name, id, opening condition and levels (ids 0 ... n-1).
#pragma once

#include "progress/LevelBlockUnlock.h"
#include "progress/LevelEntry.h"

#include <string>
#include <vector>

namespace game
{

struct ChallengeGroup
{
    std::string name;
    int id = -1;
    LevelBlockUnlock condition;
    std::vector<LevelEntry> levels;

    const LevelEntry* GetObj(int levelID) const;

    // Progress as the progress store reports it; nothing is finished while it does not exist.
    int GetNumberOfLevelFinished() const;
    bool IsFinished() const; // a block without levels is never finished
    float GetProgressPercentage() const;
    std::string GetProgressString() const;
};

} // namespace game
