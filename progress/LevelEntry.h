// A level as the catalogue knows it: a plain record naming the level data that the content
// layer builds into a live object, and LevelId, the identity the store works with.
#pragma once

#include "progress/LevelId.h"

#include <string>

namespace game
{

struct LevelEntry
{
    int id = -1;
    int blockIDOverride = -1; // block of a special level; -1 falls back to id / kLevelsPerBlock
    bool special = false;
    std::string object;   // level data file under assets/levels/objects/, without ".json"
    int endlessDiff = -1; // Fire-mode difficulty band; -1 outside the Fire-mode pool

    static int GetBlockID(int levelID) { return LevelId::BlockOf(levelID); }
    int GetBlockID() const { return special && blockIDOverride != -1 ? blockIDOverride : GetBlockID(id); }
    LevelId Key() const { return {GetBlockID(), id, special}; }
};

} // namespace game
