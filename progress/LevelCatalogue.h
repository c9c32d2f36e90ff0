// The level catalogue at run time: looks levels up, reports block progress and titles, judges
// unlock conditions and performs the unlocks that follow (through the progress store), and
// picks Fire-mode objects by difficulty band.
#pragma once

#include "framework/AuthoredComponent.h"
#include "progress/Catalogue.h"
#include "progress/ChallengeGroup.h"
#include "progress/LevelBlockUnlock.h"
#include "progress/LevelEntry.h"
#include "progress/LevelTemplate.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game
{

class LevelCatalogue : public fw::AuthoredComponent
{
  public:
    using TemplateMaker = std::function<LevelTemplatePtr(const LevelEntry&)>;
    // Installs what makes the template of a level's object: the content layer, which knows the
    // level data. Without one no level has a template.
    void SetTemplateMaker(TemplateMaker maker);

    // The running game's catalogue (the one the game loader made last), or null while there is none.
    static LevelCatalogue* Find();
    // A special block has just opened in this run; the screens that announce it clear it.
    static bool HasNewSpecialUnlock();
    static void ClearNewSpecialUnlock();

    // Takes a checked catalogue's lists.
    void SetCatalogue(Catalogue c);
    // The lists in use: normal levels (unique ids, the final level last), the Fire-mode pool
    // (each with its band), the block conditions (element b opens normal block b), the Fire-mode
    // condition and the special blocks.
    const Catalogue& Lists() const { return m_lists; }
    // Reads and checks the catalogue file (default: the game's asset); returns the error text,
    // empty on success. On failure the lists are left as they were.
    std::string LoadCatalogue(const std::string& path = {});

    // ---- Lookups (null / none when nothing matches) ----
    const LevelEntry* GetObj(int levelID) const;
    const ChallengeGroup* GetGroup(int specialBlockID) const;
    const LevelEntry* GetChallengeObj(int specialBlockID, int levelID) const;
    // The template of an entry's object, made once per entry; null for no entry or no maker.
    LevelTemplatePtr GetTemplate(const LevelEntry* e) const;
    bool HaveLevel(int levelID) const; // false while the progress store does not exist
    std::vector<const LevelEntry*> GetLevelsInBlock(int blockID) const;
    int GetNumberOfLevelByBlockID(int blockID) const;
    int GetNumberOfLevelFinishedByBlockID(int blockID) const;
    int GetSpecialLevelInBlock(int specialBlockID) const;
    bool IsEndLevel(int levelID) const;
    bool IsAllLevelsFinished() const;
    // Normal blocks 0 ... 7 have fixed titles, others are "COMING SOON"; special: the name.
    std::optional<std::string> GetBlockTitle(int blockID, bool special) const;
    std::optional<std::string> GetSpecialBlockName(int specialBlockID) const;
    const LevelBlockUnlock* GetBlockCondition(int blockID, bool special) const;

    // ---- Block state and progress ----
    static bool IsBlockUnlocked(int blockID, bool special);
    bool IsBlockFinished(int blockID, bool special) const; // a block without levels is never finished
    float GetBlockProgressPercentage(int blockID, bool special) const;
    std::optional<std::string> GetBlockProgressString(int blockID, bool special) const;

    // ---- Unlock rules ----
    bool CanUnlockBlock(int blockID) const;
    // Opens the next normal block when the last open level ends a block and the next block's
    // condition holds; its id, or -1.
    int UnlockNextBlock() const;
    // Opens the next normal block once the level that ends the last open block is won and the
    // next block's condition holds: after a win, and at every scene start for a condition that
    // came true meanwhile (a new day, say). Its id, or -1.
    int OpenEarnedBlock() const;
    // Opens every special block whose condition holds; true if any opened.
    bool CheckUnlocks() const;
    bool CanUnlockFireMode() const;
    // Opens the level after a won one.
    void NextLevel(const LevelId& o) const;
    void NextLevel(const LevelEntry& o) const { NextLevel(o.Key()); }

    // ---- Fire mode ----
    // An object for the score's band whose id is not in `used` (the id is added). When every
    // candidate was used, `used` is cleared and the choice starts afresh. A band without
    // objects borrows the nearest band that has some. Null only for an empty pool.
    const LevelEntry* GetRandomFireModeObj(std::vector<int>& used, int score) const;
    std::vector<const LevelEntry*> GetListByDiff(float diff) const;
    // Whether an object of band `band` may come at difficulty `diff` (= score / 42).
    static bool BandAccepts(int band, float diff);
    static constexpr int FIRE_MODE_MAX_LEVEL = 42;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Catalogue m_lists;
    TemplateMaker m_templateMaker;
    mutable std::map<const LevelEntry*, LevelTemplatePtr> m_templates;
};

} // namespace game
