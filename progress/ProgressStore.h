// The progress store: the one owner and writer of the save record, which it writes to the
// encrypted save file after every change, plus the launch count and the local leaderboard
// bests kept in the stored settings. One per process, kept across scene changes.
#pragma once

#include "platform/core/Component.h"
#include "progress/LeaderboardId.h"
#include "progress/LevelEntry.h"
#include "progress/SaveData.h"

#include <array>
#include <string>
#include <utility>

namespace game
{

class ProgressStore : public eng::Component
{
  public:
    // The name of the object it lives on when the game makes it.
    static constexpr const char* kObjectName = "UserStorage";
    static constexpr const char* RUN_APP = "RunApp";
    // Online leaderboard identifiers, also the stored-settings keys of the local bests.
    static constexpr std::array<const char*, 3> LEADERBOARD_IDS = {"LB_TOP_STAR", "LB_TOP_CROWN", "LB_TOP_FIRE_MODE"};

    // The running game's store, made on first use on an object of its own (which loads the
    // save file) and kept across loads. While the game ends, when nothing new is made, a
    // detached store that reads and writes nothing stands in.
    static ProgressStore& Get();
    // The running game's store if it exists yet, else null (asking does not make it).
    static ProgressStore* Find();
    static bool Exists() { return Find() != nullptr; }

    // The save record as it is in memory; only the store's methods change it.
    const SaveData& Record() const { return m_data; }
    // Takes a whole record in place of the one in memory (a record brought in from elsewhere:
    // tests start from one); the next save writes it.
    void ReplaceRecord(SaveData record) { m_data = std::move(record); }
    // The local best of a leaderboard (kept in the stored settings); 0 for no such board.
    int LocalBest(LeaderboardId board) const;
    // Launches of the game counted so far, this one included.
    int Launches() const { return m_launches; }

    // Writes the whole record to the save file now (while a OneSave lives: when the last one
    // ends). False (logged) when the write failed; the record stays in memory and the next save
    // tries again.
    bool Save();

    // The changes made while one lives are one change of progress and are written in one save
    // when the last one ends (a won level records its result and opens the next level).
    class OneSave
    {
      public:
        explicit OneSave(ProgressStore& store);
        ~OneSave();
        OneSave(const OneSave&) = delete;
        OneSave& operator=(const OneSave&) = delete;

      private:
        ProgressStore& m_store;
    };

    // Free hints: the daily reward and the block gifts add one (up to SaveData::kMaxFreeHints),
    // the hint button spends one; each saves. Spending with none left changes nothing and
    // returns false.
    int FreeHints() const { return m_data.m_freeHint; }
    void AddFreeHint();
    bool SpendFreeHint();

    int GetLastLevel() const { return m_data.GetLastLevelID(); }
    const LevelSaveData* GetLastLevelSaveData() const { return m_data.GetLevelByID(GetLastLevel()); }
    const LevelSaveData* GetLevelSaveData(const LevelId& o) const;
    bool IsLevelFinished(const LevelId& o) const;
    bool IsFirstLevelFinished() const { return GetLastLevel() != 0; }
    bool IsLevelUnlocked(const LevelId& o) const;
    bool IsLastLevelUnlocked(const LevelId& o) const;
    bool IsBlockUnlocked(int blockID, bool special) const;

    // Stars of a level; an open normal level without a record gets an empty one (saved).
    // The level-object form also makes a newly recorded level the current one; the level list
    // asks through GetStarForListItem, which does not.
    int GetStar(const LevelId& o);
    int GetStarForListItem(const LevelId& o);

    // Keeps the better stars and percentage of a normal level; saves.
    void AddNormalLevel(int id, int star, float percentage);
    // Records a won level: normal levels keep their best, special levels take the new result.
    void AddLevel(const LevelId& o, int star, float percentage);
    // Opens the level after o (none or a normal level: after the last open one, but not past
    // the end of its block). False when nothing opened.
    bool NextLevel(const LevelId* o);
    bool NextLevel(const LevelId& o) { return NextLevel(&o); }

    void UnlockSpecialBlock(int blockID);
    bool IsSpecialNewUnlock(const LevelId& item) const;
    void ClearSpecialNewUnlock(const LevelId& item);
    bool HaveNew() const;

    // At most 2 stars per normal level up to the last open one; special levels do not count.
    int GetTotalStar() const;
    // Normal levels with 3 stars.
    int GetTotalKing() const;
    int GetTotalDailyChallenge() const { return m_data.m_dailyChallengeCount; }
    void IncreaseDailyChallenge();
    bool IsFireModeUnlocked() const { return m_data.m_bestFireModeScore >= 0; }
    int GetBestFireModeScore() const { return m_data.m_bestFireModeScore; }
    void SetFireModeScore(int score);
    void SetCurrentLevel(int id);
    int GetLastSpecialLevel(int blockID) const { return m_data.GetLastLevelIDInGroup(blockID); }

    // Raises the local best when the score beats it, then submits the local best.
    void SubmitLeaderboard(LeaderboardId n, int score);
    // Submits the star and crown totals.
    void SubmitTotals();

    bool TutorialShown(int hand) const { return hand == 2 ? m_data.m_tutTwoHandShown : m_data.m_tutOneHandShown; }
    // Marks a tutorial hand (1 or 2) as shown; saves when asked, else the next save writes it.
    void SetTutorialShown(int hand, bool save);
    // The end of a Fire run: keeps the score when it is the best, then submits the best Fire
    // score to its leaderboard.
    void FireRunEnded(int score);

    // Number of save-file writes this run (diagnostics).
    int saveCount() const { return m_saveCount; }

  protected:
    void Awake() override;
    void Start() override;
    // Only the store in use leaves the game; a second one dropped at its start does not.
    void OnDestroy() override;

  private:
    std::array<std::string, static_cast<int>(LeaderboardId::COUNT)> m_leaderboardNames;
    std::array<int, static_cast<int>(LeaderboardId::COUNT)> m_localBests{};
    int m_launches = 0;
    SaveData m_data;

    // Reads the save file; a missing or unreadable one gives a new record, saved at once.
    void Load();
    void ReadLeaderboards();
    bool WriteNow();
    int m_saveCount = 0;
    int m_heldSaves = 0;        // OneSave scopes alive
    bool m_savePending = false; // a save asked for while they live
};

} // namespace game
