#include "content/StoreSeams.h"

#include "content/LevelObjectFactory.h"
#include "platform/core/GameObject.h"
#include "progress/Leaderboards.h"
#include "progress/TOVResourceManager.h"
#include "progress/UserData.h"
#include "progress/UserStorage.h"

namespace
{
LevelKey Key(const PlayObj& o) { return {o.blockID, o.id, o.specical}; }
} // namespace

StoreCatalogue::StoreCatalogue(TOVResourceManager& rm) : m_rm(&rm) {}

LevelTemplatePtr StoreCatalogue::Template(const LevelEntry* e) const
{
    if (!e)
        return nullptr;
    auto it = m_templates.find(e);
    if (it != m_templates.end())
        return it->second;
    LevelTemplatePtr t = MakeLevelTemplate(
        e->object,
        {.id = e->id, .special = e->special, .blockIDOverride = e->blockIDOverride, .endlessDiff = e->endlessDiff});
    m_templates[e] = t;
    return t;
}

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
void StoreCatalogue::NextLevel(const PlayObj& level)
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

int StoreProgress::GetLastLevel() const { return UserStorage::Get().GetLastLevel(); }
int StoreProgress::GetLastSpecialLevel(int blockID) const { return UserStorage::Get().GetLastSpecialLevel(blockID); }
void StoreProgress::SetCurrentLevel(int id) { UserStorage::Get().SetCurrentLevel(id); }
bool StoreProgress::IsFirstLevelFinished() const { return UserStorage::Get().IsFirstLevelFinished(); }
int StoreProgress::GetStar(const PlayObj& level) { return UserStorage::Get().GetStar(Key(level)); }

float StoreProgress::GetRecordPercentage(const PlayObj& level) const
{
    const LevelSaveData* r = UserStorage::Get().GetLevelSaveData(Key(level));
    return r ? r->m_percentage : -1.0f;
}

void StoreProgress::AddLevel(const PlayObj& level, int stars, float percentage)
{
    UserStorage::Get().AddLevel(Key(level), stars, percentage);
}

void StoreProgress::SubmitTotals()
{
    UserStorage& s = UserStorage::Get();
    s.SubmitLeaderboard(LEADERBOARD::TOP_STAR, s.GetTotalStar());
    s.SubmitLeaderboard(LEADERBOARD::TOP_CROWN, s.GetTotalKing());
}

bool StoreProgress::IsLastLevelUnlocked(const PlayObj& level) const
{
    return UserStorage::Get().IsLastLevelUnlocked(Key(level));
}

bool StoreProgress::HasRecord(int id) const
{
    return UserStorage::Get().GetLevelSaveData({id / 16, id, false}) != nullptr;
}

bool StoreProgress::TutorialOneHandShown() const { return UserStorage::Get().m_data.m_tutOneHandShown; }
bool StoreProgress::TutorialTwoHandShown() const { return UserStorage::Get().m_data.m_tutTwoHandShown; }

void StoreProgress::SetTutorialShown(int hand, bool save)
{
    UserStorage& s = UserStorage::Get();
    (hand == 2 ? s.m_data.m_tutTwoHandShown : s.m_data.m_tutOneHandShown) = true;
    if (save)
        s.Save();
}

int StoreProgress::GetTotalStar() const { return UserStorage::Get().GetTotalStar(); }
int StoreProgress::GetTotalKing() const { return UserStorage::Get().GetTotalKing(); }
void StoreProgress::IncreasePlayGame() { UserData::IncreasePlayGame(); }

bool StartGameLoader(std::string& error)
{
    UserStorage::Get();
    UserData::CountDay();
    static eng::Ref<TOVResourceManager> rm; // the game loader lives for the whole run
    if (!rm)
    {
        eng::GameObject* go = eng::GameObject::Create("GameLoader");
        eng::DontDestroyOnLoad(go);
        TOVResourceManager* m = go->AddComponent<TOVResourceManager>();
        error = m->LoadCatalogue();
        if (!error.empty())
        {
            eng::Destroy(go);
            return false;
        }
        rm = m;
        LevelServices::catalogue = std::make_shared<StoreCatalogue>(*m);
        LevelServices::progress = std::make_shared<StoreProgress>();
    }
    rm->CheckUnlocks();
    return true;
}
