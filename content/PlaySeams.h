// The level controller's catalogue (from assets/levels/catalogue.json) and an in-memory record
// of progress, used until the progress store is wired in.
#pragma once

#include "gameplay/LevelSeams.h"

#include <map>
#include <string>
#include <vector>

// Lookups go through two maps: one keyed by level id, the other by block id with a list of levels
// under each key.
class JsonLevelCatalogue : public ILevelCatalogue
{
public:
    // Reads the catalogue; false with a reason when it cannot be used.
    bool Load(const std::string& json, std::string& error);

    LevelTemplatePtr GetObj(int id) const override;
    LevelTemplatePtr GetChallengeObj(int blockID, int id) const override;
    bool IsEndLevel(int id) const override;
    bool HaveLevel(int id) const override;
    int GetSpecialLevelInBlock(int blockID) const override;
    void NextLevel(const PlayObj& level) override;
    // A fixed answer: callers of this override are told there is nothing to unlock, whatever state
    // the maps or progress are in.
    bool CheckUnlocks() override { return false; }
    void UnlockNextBlock() override;

    std::shared_ptr<ILevelProgress> progress;

private:
    std::map<int, LevelTemplatePtr> m_levels;
    std::map<int, std::vector<LevelTemplatePtr>> m_specials;
};

class MemoryProgress : public ILevelProgress
{
public:
    struct Record
    {
        int stars = 0;
        float percentage = 0;
    };
    int lastLevel = 0;
    int currentLevel = 0;
    // HasRecord asks with count(), which adds nothing. Reading a missing id through operator[]
    // would insert a zero Record, and HasRecord would then answer true for it.
    std::map<int, Record> records;
    std::map<int, int> lastSpecial;
    bool oneHand = false, twoHand = false;
    int playGames = 0;

    int GetLastLevel() const override { return lastLevel; }
    int GetLastSpecialLevel(int blockID) const override;
    void SetCurrentLevel(int id) override { currentLevel = id; }
    // Zero means that no level is finished yet, so a finished level has to leave an id above 0 in
    // lastLevel.
    bool IsFirstLevelFinished() const override { return lastLevel > 0; }
    int GetStar(const PlayObj& level) override;
    float GetRecordPercentage(const PlayObj& level) const override;
    void AddLevel(const PlayObj& level, int stars, float percentage) override;
    bool IsLastLevelUnlocked(const PlayObj& level) const override;
    bool HasRecord(int id) const override { return records.count(id) > 0; }
    bool TutorialOneHandShown() const override { return oneHand; }
    bool TutorialTwoHandShown() const override { return twoHand; }
    // The bool is ignored, so a call can set a flag but not clear it. Hand 2 picks twoHand; any
    // other value, 0 included, picks oneHand.
    void SetTutorialShown(int hand, bool) override { (hand == 2 ? twoHand : oneHand) = true; }
    int GetTotalStar() const override;
    int GetTotalKing() const override;
    void IncreasePlayGame() override { ++playGames; }
};
