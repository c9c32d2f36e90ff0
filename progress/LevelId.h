// Which level: a normal level (its block is id / kLevelsPerBlock) or a level of a special
// block, which carries its block with it.
#pragma once

namespace game
{

// Normal levels come in blocks of this many; the last level of a block ends it.
constexpr int kLevelsPerBlock = 16;

// The highest id a catalogue may give a level or a special block, and so the highest a save
// record may name: far beyond any catalogue the game ships, and small enough that the level
// after it and every count over levels stay well inside an int.
constexpr int kMaxLevelId = kLevelsPerBlock * 4096 - 1;

struct LevelId
{
    int block = -1;
    int id = -1;
    bool special = false;

    void Reset() { *this = LevelId{}; }
    bool operator==(const LevelId&) const = default;

    // The block a normal level id belongs to.
    static int BlockOf(int levelID) { return levelID / kLevelsPerBlock; }
};

// The last level of a normal block has its four low bits set.
inline bool IsEndOfBlock(int levelID) { return levelID % kLevelsPerBlock == kLevelsPerBlock - 1; }

} // namespace game
