#include "progress/ProgressStore.h"

#include "framework/GameContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "progress/Leaderboards.h"
#include "progress/SaveFile.h"

#include "platform/io/Settings.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace game
{

namespace
{
// Stands in for the store while the game ends: it was never woken, so it reads and writes
// nothing.
struct DetachedStore
{
    ProgressStore store;
};

// Handed to SaveFile::Save with the text to be written, so that it can tell whether a text parses
// as a save record.
bool IsSaveRecord(const std::string& json) { return SaveData::FromJson(json).has_value(); }
} // namespace

ProgressStore* ProgressStore::Find()
{
    fw::Game* game = fw::Game::Running();
    return game ? game->Find<ProgressStore>() : nullptr;
}

ProgressStore& ProgressStore::Get()
{
    fw::Game& game = fw::Game::Current();
    if (ProgressStore* s = game.FindOrMake<ProgressStore>(kObjectName))
        return *s;
    return game.Part<DetachedStore>().store;
}

void ProgressStore::OnDestroy()
{
    if (fw::Game* game = fw::Game::Running())
        game->Unregister(this);
}

void ProgressStore::Awake()
{
    // A second store must leave before Load, which can write to the save file the first store is
    // using.
    if (!fw::Game::Current().Register(this))
    {
        eng::LogWarning("ProgressStore: a second store was created; it is dropped");
        eng::Destroy(this);
        return;
    }
    Load();
    // Names and bests are ready before the first frame, in case a result is submitted earlier.
    ReadLeaderboards();
}

// Each board's name is also the settings key of its best. This has to run after Load, because the
// third board falls back to the best Fire-mode score in the loaded record.
void ProgressStore::ReadLeaderboards()
{
    auto& settings = eng::Settings::Get();
    for (size_t i = 0; i < LEADERBOARD_IDS.size(); ++i)
        m_leaderboardNames[i] = LEADERBOARD_IDS[i];
    m_localBests[0] = settings.GetInt(m_leaderboardNames[0], 0);
    m_localBests[1] = settings.GetInt(m_leaderboardNames[1], 0);
    m_localBests[2] = settings.GetInt(m_leaderboardNames[2], m_data.m_bestFireModeScore);
}

void ProgressStore::Load()
{
    // The check that the body is a record is the parse itself; keep its result.
    std::optional<SaveData> loaded;
    SaveFile::Load({},
                   [&loaded](const std::string& json)
                   {
                       std::string why;
                       loaded = SaveData::FromJson(json, &why);
                       if (!loaded)
                           eng::LogFailure("ProgressStore: the save file is not a save record (" + why +
                                           "); starting afresh");
                       return loaded.has_value();
                   });
    // Still empty when no text was handed to the check as well as when the text did not parse;
    // both end in a new record below.
    if (loaded)
    {
        m_data = std::move(*loaded);
        const SaveData::Repairs repairs = m_data.KeepWithinReach();
        // A record that needed no repair is left as it is on disk.
        if (repairs.Total() == 0)
            return;
        // The file as it was is kept beside the repaired one, as an unreadable one is.
        std::string backup;
        // The copy has to come before Save, which would replace the original. If copying fails,
        // nothing is written now and the repaired record stays in memory.
        if (eng::IoResult kept = SaveFile::KeepCopy({}, &backup); !kept)
        {
            eng::LogFailure("ProgressStore: the save file was repaired (" + repairs.Describe() +
                            ") but cannot be kept as it was, so it stays until the next change: " + kept.error);
            return;
        }
        eng::LogWarning("ProgressStore: the save file was repaired (" + repairs.Describe() + "); as it was, it is " +
                        backup);
        Save();
        return;
    }
    m_data = SaveData{};
    Save();
}

bool ProgressStore::Save()
{
    if (!gameObject())
        return false; // the detached stand-in of a process that is ending keeps the file as it is
    // True here says only that a write is due; whether it succeeds is known when the last OneSave
    // ends.
    if (m_heldSaves > 0)
    {
        m_savePending = true;
        return true;
    }
    return WriteNow();
}

bool ProgressStore::WriteNow()
{
    // Counts attempts, so a write that fails is included.
    ++m_saveCount;
    eng::IoResult r = SaveFile::Save(m_data.ToJson(), {}, IsSaveRecord);
    if (!r)
        eng::LogFailure("ProgressStore: saving failed, the progress is kept in memory until the next save: " + r.error);
    return r.ok;
}

// Holds are counted, so these objects can be nested: with one inside another, changes made in both
// lead to a single write when the outer one ends. The store must outlive them.
ProgressStore::OneSave::OneSave(ProgressStore& store) : m_store(store) { ++m_store.m_heldSaves; }

ProgressStore::OneSave::~OneSave()
{
    // Without a pending change nothing is written.
    if (--m_store.m_heldSaves == 0 && m_store.m_savePending)
    {
        m_store.m_savePending = false;
        m_store.WriteNow();
    }
}

void ProgressStore::AddFreeHint()
{
    if (m_data.m_freeHint < SaveData::kMaxFreeHints)
        ++m_data.m_freeHint;
    Save();
}

bool ProgressStore::SpendFreeHint()
{
    // False means there was no hint to spend, and nothing is saved.
    if (m_data.m_freeHint <= 0)
        return false;
    --m_data.m_freeHint;
    Save();
    return true;
}

void ProgressStore::Start()
{
    // A store that is not the registered one stops here, so it does not count the launch or submit
    // the boards a second time.
    if (Find() != this)
        return;
    auto& settings = eng::Settings::Get();
    m_launches = settings.GetInt(RUN_APP, 0);
    // Reading again loses no best submitted since Awake, because SubmitLeaderboard puts a new best
    // in the settings at once.
    ReadLeaderboards();
    // The count still holds earlier launches only, so the first launch makes no sign-in. Raising
    // it before this test would change that.
    if (m_launches > 0)
        Leaderboards::SignInSilently();
    for (size_t i = 0; i < LEADERBOARD_IDS.size(); ++i)
        Leaderboards::Submit(m_leaderboardNames[i], m_localBests[i]);
    settings.SetInt(RUN_APP, ++m_launches);

    // A level won before the app stopped may not have opened the next one.
    if (const LevelSaveData* last = GetLastLevelSaveData(); last && last->m_star >= 1)
        NextLevel(nullptr);
}

// ---- Queries ----

const LevelSaveData* ProgressStore::GetLevelSaveData(const LevelId& o) const
{
    // A special level's id counts only within its block, so the lookup needs both.
    return o.special ? m_data.GetLevelInGroup(o.block, o.id) : m_data.GetLevelByID(o.id);
}

bool ProgressStore::IsLevelFinished(const LevelId& o) const
{
    const LevelSaveData* l = GetLevelSaveData(o);
    return l && l->m_star >= 1;
}

bool ProgressStore::IsLevelUnlocked(const LevelId& o) const
{
    if (o.special)
        return m_data.GetGroup(o.block) && m_data.GetLastLevelIDInGroup(o.block) >= o.id;
    // Each id up to the last open level counts as open, even one that has no record; GetStar and
    // GetStarForListItem fill such gaps.
    return GetLastLevel() >= o.id;
}

bool ProgressStore::IsLastLevelUnlocked(const LevelId& o) const
{
    if (o.special)
        return m_data.GetGroup(o.block) && m_data.GetLastLevelIDInGroup(o.block) == o.id;
    return GetLastLevel() == o.id;
}

bool ProgressStore::IsBlockUnlocked(int blockID, bool special) const
{
    if (special)
        return m_data.GetGroup(blockID) != nullptr;
    // A normal block is open once its first level has a record: for block 2 that is level 32.
    return m_data.GetLevelByID(blockID * kLevelsPerBlock) != nullptr;
}

// Not a pure query: an open normal level without a record is given one here, which saves and also
// makes it the current level through AddLevel.
int ProgressStore::GetStar(const LevelId& o)
{
    if (o.special)
    {
        const LevelSaveData* l = GetLevelSaveData(o);
        return l ? l->m_star : 0;
    }
    if (o.id > GetLastLevel())
        return 0;
    if (const LevelSaveData* l = m_data.GetLevelByID(o.id))
        return l->m_star;
    AddLevel(o, 0, 0);
    return 0;
}

int ProgressStore::GetStarForListItem(const LevelId& o)
{
    if (o.special || o.id > GetLastLevel() || m_data.GetLevelByID(o.id))
        return GetStar(o);
    // Fills the gap without moving the current level, which GetStar would do. Showing a list
    // therefore does not change where the player is.
    AddNormalLevel(o.id, 0, 0);
    return 0;
}

// ---- Changes ----

void ProgressStore::AddNormalLevel(int id, int star, float percentage)
{
    // The better of the old and new values is kept, so callers can pass zeros to open a level
    // without harming a result it already has.
    if (LevelSaveData* l = m_data.GetLevelByID(id))
    {
        l->m_percentage = std::max(l->m_percentage, percentage);
        l->m_star = std::max(l->m_star, star);
    }
    else
        m_data.m_levelSaveData.push_back(LevelSaveData{id, star, percentage, false});
    Save();
}

void ProgressStore::AddLevel(const LevelId& o, int star, float percentage)
{
    if (o.special)
    {
        LevelSaveData& l = m_data.GetOrCreateSpecialLevelSaveData(o);
        l.m_id = o.id;
        l.m_star = star;
        l.m_percentage = percentage;
    }
    else if (LevelSaveData* l = m_data.GetLevelByID(o.id))
    {
        l->m_percentage = std::max(l->m_percentage, percentage);
        l->m_star = std::max(l->m_star, star);
    }
    else
    {
        m_data.m_levelSaveData.push_back(LevelSaveData{o.id, star, percentage, false});
        // Only a newly added level becomes the current one; a replay leaves the current level as
        // it was.
        m_data.m_currentLevel = o.id;
    }
    Save();
}

bool ProgressStore::NextLevel(const LevelId* o)
{
    if (o && o->special)
    {
        m_data.GetOrCreateSpecialNextLevelSaveData(*o);
        // Saved here too, so the opened level survives the app stopping before the next save.
        Save();
        return true;
    }
    const int last = GetLastLevel();
    // The step into a new block depends on a condition the store does not know, so it is left to
    // LevelCatalogue::UnlockNextBlock. After level 14 this opens 15; after level 15 it returns
    // false.
    if (IsEndOfBlock(last))
        return false;
    AddNormalLevel(last + 1, 0, 0);
    return true;
}

void ProgressStore::UnlockSpecialBlock(int blockID)
{
    // A new special block starts with level 0 open, without stars and marked new. One that is
    // already there is left alone, so its results are not reset.
    if (!m_data.GetGroup(blockID))
        m_data.m_challengeSaveData.push_back(GroupSaveData{{LevelSaveData{0, 0, 0, true}}, blockID});
    Save();
}

bool ProgressStore::IsSpecialNewUnlock(const LevelId& item) const
{
    if (!item.special)
        return false;
    const LevelSaveData* l = GetLevelSaveData(item);
    return l && l->m_new;
}

void ProgressStore::ClearSpecialNewUnlock(const LevelId& item)
{
    if (!item.special)
        return;
    GroupSaveData* g = m_data.GetGroup(item.block);
    if (LevelSaveData* l = g ? g->GetLevel(item.id) : nullptr)
    {
        l->m_new = false;
        Save();
    }
}

bool ProgressStore::HaveNew() const
{
    for (const auto& g : m_data.m_challengeSaveData)
        for (const auto& l : g.m_list)
            if (l.m_new)
                return true;
    return false;
}

namespace
{
// The best stars of every normal id from 0 to the last open level (a record read from a file
// may hold one level twice). What is remembered grows with the record, not with the ids it names.
template <class F> void ForOpenLevels(const SaveData& d, F&& f)
{
    const int last = d.GetLastLevelID();
    std::unordered_map<int, int> best;
    best.reserve(d.m_levelSaveData.size());
    for (const auto& l : d.m_levelSaveData)
        if (l.m_id >= 0 && l.m_id <= last)
        {
            // Emplace leaves an entry that is already there untouched, so a level recorded with 1
            // and with 3 stars reaches the callback once, with 3.
            auto [it, fresh] = best.emplace(l.m_id, l.m_star);
            if (!fresh)
                it->second = std::max(it->second, l.m_star);
        }
    // The map has no set order, so the callback must not depend on one; the sums below do not.
    for (const auto& [id, stars] : best)
        f(stars);
}
} // namespace

int ProgressStore::GetTotalStar() const
{
    int total = 0;
    // A crown level adds 2 stars here and 1 in GetTotalKing. Levels with 1, 2, 3 and 3 stars make
    // 1 + 2 + 2 + 2 = 7 stars and 2 crowns.
    ForOpenLevels(m_data, [&](int stars) { total += std::clamp(stars, 0, 2); });
    return total;
}

int ProgressStore::GetTotalKing() const
{
    int total = 0;
    ForOpenLevels(m_data, [&](int stars) { total += stars == 3 ? 1 : 0; });
    return total;
}

void ProgressStore::IncreaseDailyChallenge()
{
    if (m_data.m_dailyChallengeCount < SaveData::kMaxCount)
        ++m_data.m_dailyChallengeCount;
    Save();
}

void ProgressStore::SetFireModeScore(int score)
{
    if (score < m_data.m_bestFireModeScore)
        return;
    m_data.m_bestFireModeScore = score;
    Save();
}

void ProgressStore::FireRunEnded(int score)
{
    // The record is updated first, so the board gets the best score and not this run's: a run of
    // 12 after a best of 30 submits 30.
    SetFireModeScore(score);
    SubmitLeaderboard(LeaderboardId::TOP_FIRE_MODE, GetBestFireModeScore());
}

void ProgressStore::SetCurrentLevel(int id)
{
    m_data.m_currentLevel = id;
    Save();
}

int ProgressStore::LocalBest(LeaderboardId board) const
{
    const int i = static_cast<int>(board);
    return i >= 0 && i < static_cast<int>(LeaderboardId::COUNT) ? m_localBests[static_cast<size_t>(i)] : 0;
}

void ProgressStore::SubmitLeaderboard(LeaderboardId n, int score)
{
    const int i = static_cast<int>(n);
    if (i < 0 || i >= static_cast<int>(LeaderboardId::COUNT))
    {
        eng::LogWarning("ProgressStore: no leaderboard " + std::to_string(i));
        return;
    }
    const std::string& board = m_leaderboardNames[static_cast<size_t>(i)];
    // A reference, so raising it below changes the stored best itself.
    int& best = m_localBests[static_cast<size_t>(i)];
    if (best < score)
    {
        best = score;
        if (!board.empty())
            eng::Settings::Get().SetInt(board, best);
    }
    // The best is sent even when this score did not beat it: with a best of 50, a score of 40
    // submits 50.
    if (!board.empty())
        Leaderboards::Submit(board, best);
}

void ProgressStore::SubmitTotals()
{
    SubmitLeaderboard(LeaderboardId::TOP_STAR, GetTotalStar());
    SubmitLeaderboard(LeaderboardId::TOP_CROWN, GetTotalKing());
}

// A hand of 2 marks the two-hand tutorial, any other value the one-hand one. With save false the
// mark stays in memory until something else saves.
void ProgressStore::SetTutorialShown(int hand, bool save)
{
    (hand == 2 ? m_data.m_tutTwoHandShown : m_data.m_tutOneHandShown) = true;
    if (save)
        Save();
}

} // namespace game
