// The level controller's view of the catalogue and the progress store.
#pragma once

#include "gameplay/LevelSeams.h"
#include "platform/core/Object.h"

#include <map>
#include <string>

namespace game
{

class LevelCatalogue;
struct LevelEntry;

class StoreCatalogue : public ILevelCatalogue
{
  public:
    explicit StoreCatalogue(LevelCatalogue& rm);

    LevelTemplatePtr GetObj(int id) const override;
    LevelTemplatePtr GetChallengeObj(int blockID, int id) const override;
    bool IsEndLevel(int id) const override;
    bool HaveLevel(int id) const override;
    int GetSpecialLevelInBlock(int blockID) const override;
    void NextLevel(const LevelId& level) override;
    bool CheckUnlocks() override;
    void UnlockNextBlock() override;

  private:
    LevelTemplatePtr Template(const LevelEntry* e) const;
    eng::Ref<LevelCatalogue> m_rm;
    mutable std::map<const LevelEntry*, LevelTemplatePtr> m_templates;
};

class StoreProgress : public ILevelProgress
{
  public:
    int GetLastLevel() const override;
    int GetLastSpecialLevel(int blockID) const override;
    void SetCurrentLevel(int id) override;
    bool IsFirstLevelFinished() const override;
    int GetStar(const LevelId& level) override;
    float GetRecordPercentage(const LevelId& level) const override;
    void AddLevel(const LevelId& level, int stars, float percentage) override;
    bool IsLastLevelUnlocked(const LevelId& level) const override;
    bool HasRecord(int id) const override;
    bool TutorialOneHandShown() const override;
    bool TutorialTwoHandShown() const override;
    void SetTutorialShown(int hand, bool save) override;
    int GetTotalStar() const override;
    int GetTotalKing() const override;
    void SubmitTotals() override;
    void IncreasePlayGame() override;
};

// The level catalogue, read once per run and kept across scenes, with the level controller's
// views of it and of the progress store. Null with the reason in `error` when the catalogue
// is broken.
LevelCatalogue* EnsureCatalogue(std::string& error);

} // namespace game
