// What the level controller needs from progress and the catalogue, as small interfaces, so the
// controller does not depend on how either is stored. The content layer installs the real ones.
#pragma once

#include "progress/LevelId.h"

#include <functional>
#include <memory>
#include <string>

namespace eng
{
class GameObject;
class Transform;
} // namespace eng

namespace game
{

// A level object template: builds a fresh copy of the level object under a parent.
struct LevelTemplate
{
    std::string name;
    std::function<eng::GameObject*(eng::Transform* parent)> build;
};
using LevelTemplatePtr = std::shared_ptr<const LevelTemplate>;

class ILevelCatalogue
{
  public:
    virtual ~ILevelCatalogue() = default;
    virtual LevelTemplatePtr GetObj(int id) const = 0;
    virtual LevelTemplatePtr GetChallengeObj(int blockID, int id) const = 0;
    virtual bool IsEndLevel(int id) const = 0;
    virtual bool HaveLevel(int id) const = 0;
    virtual int GetSpecialLevelInBlock(int blockID) const = 0;
    // Opens the level after `level` (it was the last open one and has just been won).
    virtual void NextLevel(const LevelId& level) = 0;
    // Opens blocks whose conditions now hold; returns true when a special block opened.
    virtual bool CheckUnlocks() = 0;
    virtual void UnlockNextBlock() = 0;
};

class ILevelProgress
{
  public:
    virtual ~ILevelProgress() = default;
    virtual int GetLastLevel() const = 0;
    virtual int GetLastSpecialLevel(int blockID) const = 0;
    virtual void SetCurrentLevel(int id) = 0;
    virtual bool IsFirstLevelFinished() const = 0;
    // Stars of a level (0: open, not won); may create the level's record.
    virtual int GetStar(const LevelId& level) = 0;
    // The best cut percentage recorded for a level, or a negative number when it has no record.
    virtual float GetRecordPercentage(const LevelId& level) const = 0;
    virtual void AddLevel(const LevelId& level, int stars, float percentage) = 0;
    virtual bool IsLastLevelUnlocked(const LevelId& level) const = 0;
    virtual bool HasRecord(int id) const = 0;
    virtual bool TutorialOneHandShown() const = 0;
    virtual bool TutorialTwoHandShown() const = 0;
    virtual void SetTutorialShown(int hand, bool save) = 0;
    virtual int GetTotalStar() const = 0;
    virtual int GetTotalKing() const = 0;
    // Sends the star and crown totals to the leaderboards.
    virtual void SubmitTotals() = 0;
    virtual void IncreasePlayGame() = 0;
};

// The installed services; null until content installs them.
struct LevelServices
{
    static inline std::shared_ptr<ILevelCatalogue> catalogue;
    static inline std::shared_ptr<ILevelProgress> progress;
};

} // namespace game
