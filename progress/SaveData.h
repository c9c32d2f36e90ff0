// The save record: every level result, the open special blocks, the Fire-mode best and the
// player's small flags. Written as compact JSON with the keys in field order.
#pragma once

#include "progress/GroupSaveData.h"
#include "progress/LevelEntry.h"
#include "progress/LevelSaveData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

struct SaveData
{
    std::vector<LevelSaveData> m_levelSaveData;     // normal levels, in the order they opened
    std::vector<GroupSaveData> m_challengeSaveData; // special blocks, in the order they opened
    int m_dailyChallengeCount = 0;
    int m_bestFireModeScore = -1; // -1: Fire mode still closed
    int m_currentLevel = -1;      // -1: not chosen yet
    int m_freeHint = 0;
    bool m_tutOneHandShown = false;
    bool m_tutTwoHandShown = false;

    // The highest normal level id on record, 0 when there is none: the last open level.
    int GetLastLevelID() const;
    // The level last chosen; set to the last open level the first time it is asked for.
    int GetCurrentLevel();
    LevelSaveData* GetLevelByID(int id);
    const LevelSaveData* GetLevelByID(int id) const;
    GroupSaveData* GetGroup(int id);
    const GroupSaveData* GetGroup(int id) const;
    const LevelSaveData* GetLevelInGroup(int block, int id) const;
    // -1 when the block has no record or no levels.
    int GetLastLevelIDInGroup(int block) const;
    // The record of a special level, created (with its block record) when missing.
    LevelSaveData& GetOrCreateSpecialLevelSaveData(const LevelId& o);
    // The same for the level after it in its block.
    LevelSaveData& GetOrCreateSpecialNextLevelSaveData(const LevelId& o);
    // The most free hints a player can hold; collecting more keeps this many.
    static constexpr int kMaxFreeHints = 999;
    // The most of any other count the record keeps (days of daily challenges).
    static constexpr int kMaxCount = 1000000;

    // What a repair on load changed.
    struct Repairs
    {
        int droppedRecords = 0; // levels and special blocks no catalogue can hold
        int mergedRecords = 0;  // second records of one level or one special block
        int clampedValues = 0;  // counts, stars and percentages beyond what the game reaches
        int Total() const { return droppedRecords + mergedRecords + clampedValues; }
        std::string Describe() const;
    };
    // Brings a record read from a file back to what the game itself can write:
    // - drops level records and special blocks whose ids lie outside 0 ... kMaxLevelId (a current
    //   level outside them becomes "not chosen yet");
    // - merges records of one level id (in a special block too) and special blocks of one id
    //   into the first of them, with the best stars and percentage of all;
    // - clamps stars to 0 ... 3, percentages to 0 ... 100, free hints to 0 ... kMaxFreeHints,
    //   the daily challenge count to 0 ... kMaxCount and a Fire best below -1 to -1.
    // A record the game wrote comes back unchanged.
    Repairs KeepWithinReach();
    std::string ToJson() const;
    // None when the text is not JSON or not this record (a key of the wrong kind); a missing
    // key keeps its default.
    static std::optional<SaveData> FromJson(std::string_view json, std::string* error = nullptr);

    bool operator==(const SaveData&) const = default;
};

} // namespace game
