/*
 * Lets the level controller reach the catalogue and the progress store through the interfaces it
 * knows. StoreCatalogue passes calls on to the catalogue and turns its entries into level
 * templates, which it keeps for later calls. StoreProgress has no state of its own and asks the
 * one ProgressStore each time. EnsureCatalogue creates both and puts them in LevelServices once
 * the catalogue has loaded, so it must succeed before the controller uses them.
 */
#include "content/StoreSeams.h"

#include "content/LevelObjectFactory.h"
#include "platform/core/GameObject.h"
#include "progress/Leaderboards.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"
#include "services/OutsideServices.h"

namespace game
{

namespace
{
LevelId Key(const LevelId& o) { return {o.block, o.id, o.special}; }
} // namespace

StoreCatalogue::StoreCatalogue(LevelCatalogue& rm) : m_rm(&rm) {}

LevelTemplatePtr StoreCatalogue::Template(const LevelEntry* e) const
{
    if (!e)
        return nullptr;
    // Templates are kept by the entry's address, so asking twice for one level gives the same
    // template object. This holds only while the catalogue leaves its entries where they are in
    // memory. The map is mutable because the const getters fill it.
    auto it = m_templates.find(e);
    if (it != m_templates.end())
        return it->second;
    LevelTemplatePtr t = MakeLevelTemplate(
        e->object,
        {.id = e->id, .special = e->special, .blockIDOverride = e->blockIDOverride, .endlessDiff = e->endlessDiff});
    m_templates[e] = t;
    return t;
}

// m_rm is a Ref and turns null when the catalogue object is destroyed. The getters then answer
// null, false or 0, and the calls that change something do nothing.
LevelTemplatePtr StoreCatalogue::GetObj(int id) const { return m_rm ? Template(m_rm->GetObj(id)) : nullptr; }
LevelTemplatePtr StoreCatalogue::GetChallengeObj(int blockID, int id) const
{
    return m_rm ? Template(m_rm->GetChallengeObj(blockID, id)) : nullptr;
}
bool StoreCatalogue::IsEndLevel(int id) const { return m_rm && m_rm->IsEndLevel(id); }
bool StoreCatalogue::HaveLevel(int id) const { return m_rm && m_rm->HaveLevel(id); }
int StoreCatalogue::GetSpecialLevelInBlock(int blockID) const
{
    return m_rm ? m_rm->GetSpecialLevelInBlock(blockID) : 0;
}
void StoreCatalogue::NextLevel(const LevelId& level)
{
    if (m_rm)
        m_rm->NextLevel(Key(level));
}
bool StoreCatalogue::CheckUnlocks() { return m_rm && m_rm->CheckUnlocks(); }
void StoreCatalogue::UnlockNextBlock()
{
    if (m_rm)
        m_rm->UnlockNextBlock();
}

int StoreProgress::GetLastLevel() const { return ProgressStore::Get().GetLastLevel(); }
int StoreProgress::GetLastSpecialLevel(int blockID) const { return ProgressStore::Get().GetLastSpecialLevel(blockID); }
void StoreProgress::SetCurrentLevel(int id) { ProgressStore::Get().SetCurrentLevel(id); }
bool StoreProgress::IsFirstLevelFinished() const { return ProgressStore::Get().IsFirstLevelFinished(); }
int StoreProgress::GetStar(const LevelId& level) { return ProgressStore::Get().GetStar(Key(level)); }

float StoreProgress::GetRecordPercentage(const LevelId& level) const
{
    const LevelSaveData* r = ProgressStore::Get().GetLevelSaveData(Key(level));
    // -1 marks a level with no record, which keeps it apart from a real record of 0.
    return r ? r->m_percentage : -1.0f;
}

void StoreProgress::AddLevel(const LevelId& level, int stars, float percentage)
{
    ProgressStore::Get().AddLevel(Key(level), stars, percentage);
}

void StoreProgress::SubmitTotals()
{
    ProgressStore& s = ProgressStore::Get();
    s.SubmitLeaderboard(LeaderboardId::TOP_STAR, s.GetTotalStar());
    s.SubmitLeaderboard(LeaderboardId::TOP_CROWN, s.GetTotalKing());
}

bool StoreProgress::IsLastLevelUnlocked(const LevelId& level) const
{
    return ProgressStore::Get().IsLastLevelUnlocked(Key(level));
}

bool StoreProgress::HasRecord(int id) const
{
    // Looks up ordinary levels only: the block is worked out from the id and the special flag is
    // false.
    return ProgressStore::Get().GetLevelSaveData({LevelId::BlockOf(id), id, false}) != nullptr;
}

bool StoreProgress::TutorialOneHandShown() const { return ProgressStore::Get().m_data.m_tutOneHandShown; }
bool StoreProgress::TutorialTwoHandShown() const { return ProgressStore::Get().m_data.m_tutTwoHandShown; }

void StoreProgress::SetTutorialShown(int hand, bool save)
{
    // Only 2 picks the two-hand flag; any other value sets the one-hand flag. Without save, the
    // change stays in memory until something else saves the store.
    ProgressStore& s = ProgressStore::Get();
    (hand == 2 ? s.m_data.m_tutTwoHandShown : s.m_data.m_tutOneHandShown) = true;
    if (save)
        s.Save();
}

int StoreProgress::GetTotalStar() const { return ProgressStore::Get().GetTotalStar(); }
int StoreProgress::GetTotalKing() const { return ProgressStore::Get().GetTotalKing(); }
void StoreProgress::IncreasePlayGame() { StoredCounters::IncreasePlayGame(); }

LevelCatalogue* EnsureCatalogue(std::string& error)
{
    static eng::Ref<LevelCatalogue> rm; // read once, kept for the whole run
    // Should the catalogue object ever be destroyed, the Ref tests as null and the next call loads
    // it anew and replaces both services.
    if (!rm)
    {
        eng::GameObject* go = eng::GameObject::Create("LevelCatalogue");
        eng::DontDestroyOnLoad(go);
        LevelCatalogue* m = go->AddComponent<LevelCatalogue>();
        error = m->LoadCatalogue();
        if (!error.empty())
        {
            // rm is still null here, so a later call tries the load again. The services are left
            // as they were.
            eng::Destroy(go);
            return nullptr;
        }
        rm = m;
        LevelServices::catalogue = std::make_shared<StoreCatalogue>(*m);
        LevelServices::progress = std::make_shared<StoreProgress>();
    }
    // When the catalogue was already loaded, `error` is left untouched, so go by the returned
    // pointer.
    return rm.Get();
}

} // namespace game
