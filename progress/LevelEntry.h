// A level as the catalogue knows it: a plain record naming the level data that the content
// layer builds into a live object, and LevelKey, the identity the store works with.
#pragma once

#include <string>

constexpr int LEVEL_PER_BLOCK = 16;

// Which level: a normal id (block = id / 16), or a level id within a special block.
struct LevelKey
{
    int blockID = -1;
    int id = -1;
    bool special = false;

    bool operator==(const LevelKey&) const = default;
};

struct LevelEntry
{
    int id = -1;
    int blockIDOverride = -1; // block of a special level; -1 falls back to id / 16
    bool special = false;
    std::string object;   // level data file under assets/levels/objects/, without ".json"
    int endlessDiff = -1; // Fire-mode difficulty band; -1 outside the Fire-mode pool

    static int GetBlockID(int levelID) { return levelID / LEVEL_PER_BLOCK; }
    int GetBlockID() const { return special && blockIDOverride != -1 ? blockIDOverride : GetBlockID(id); }
    LevelKey Key() const { return {GetBlockID(), id, special}; }
};

// The last level of a normal block has its four low bits set.
inline bool IsEndOfBlock(int levelID) { return levelID % LEVEL_PER_BLOCK == LEVEL_PER_BLOCK - 1; }
