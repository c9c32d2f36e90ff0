/*
 * Answers questions about levels and blocks from one set of lists, joined with results from the
 * progress store, which is looked up afresh for each question that needs it. While there is no
 * store, those answers fall back to false, zero or -1. The entries and conditions handed out are
 * pointers into the lists, so they hold only until SetCatalogue replaces them. Unlocking goes
 * through the store: CheckUnlocks opens special blocks, while OpenEarnedBlock tests for a win and
 * leaves the rest to UnlockNextBlock. Fire mode turns a score into a difficulty and picks an
 * unused object from the matching band.
 */
#include "progress/LevelCatalogue.h"

#include "framework/GameContext.h"
#include "framework/TextCatalog.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/FileSystem.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace game
{

namespace
{
// The position is the normal block's id, so reordering these renames blocks.
constexpr std::array<const char*, 8> kBlockTitles = {
    "BLOCK_GROCERIES", "BLOCK_FAVOURITE_FOOD", "BLOCK_MYSTICAL_BEASTS", "BLOCK_CLOTHES",
    "BLOCK_NATURE",    "BLOCK_FUNNY_ANIMALS",  "BLOCK_WINTER_WONDER",   "BLOCK_HOUSEHOLD"};

// A name from the catalogue's data ("SWEET TREATS") in the player's language: the text under
// BLOCK_SWEET_TREATS when there is one, else the name as the data gives it.
std::string NameInLanguage(const std::string& name)
{
    // Each character that is not a letter or digit becomes its own underscore, so "A & B" looks
    // for BLOCK_A___B. The casts to unsigned char matter because the character functions are
    // undefined for negative values, which bytes of non-ASCII text can have.
    std::string key = "BLOCK_";
    for (char c : name)
        key += std::isalnum(static_cast<unsigned char>(c))
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                   : '_';
    return fw::TextCatalog::Get().Has(key) ? fw::Tr(key) : name;
}
// Bands 0 to 6 are each a tenth wide; from a difficulty of 0.7 on, the bands above 6 are accepted
// together. With 42 as the full score, 29 gives 0.69 and still falls in band 6, while 30 gives
// 0.71 and reaches the open end.
constexpr int kTopBand = 6;
constexpr float kMaxDiff = 0.7f;
constexpr float kDiffStep = 0.1f;

// The news of a special block opened, kept for the run.
struct NewSpecialUnlock
{
    bool pending = false;
};
} // namespace

LevelCatalogue* LevelCatalogue::Find()
{
    fw::Game* game = fw::Game::Running();
    return game ? game->Find<LevelCatalogue>() : nullptr;
}

bool LevelCatalogue::HasNewSpecialUnlock() { return fw::Game::Current().Part<NewSpecialUnlock>().pending; }
void LevelCatalogue::ClearNewSpecialUnlock() { fw::Game::Current().Part<NewSpecialUnlock>().pending = false; }

void LevelCatalogue::Awake()
{
    fw::Game& game = fw::Game::Current();
    if (LevelCatalogue* before = game.Find<LevelCatalogue>())
        game.Unregister(before); // the newest catalogue is the one in use
    game.Register(this);
}

void LevelCatalogue::OnDestroy()
{
    if (fw::Game* game = fw::Game::Running())
        game->Unregister(this);
}

// Templates are made on first request and kept under the entry's address, so a copy of an entry
// would get a template of its own. A null result from the maker is kept too, and the maker is not
// asked again for that entry.
LevelTemplatePtr LevelCatalogue::GetTemplate(const LevelEntry* e) const
{
    if (!e || !m_templateMaker)
        return nullptr;
    auto it = m_templates.find(e);
    if (it != m_templates.end())
        return it->second;
    return m_templates[e] = m_templateMaker(*e);
}

void LevelCatalogue::SetTemplateMaker(TemplateMaker maker)
{
    m_templateMaker = std::move(maker);
    m_templates.clear(); // made by the maker before
}

void LevelCatalogue::SetCatalogue(Catalogue c)
{
    // Entry, group and condition pointers taken from the old lists must not be used after this.
    m_lists = std::move(c);
    m_templates.clear(); // keyed by entry, and the entries are new
}

std::string LevelCatalogue::LoadCatalogue(const std::string& path)
{
    Catalogue c;
    // The file is read into a local catalogue, so a failure part of the way through cannot touch
    // the lists in use.
    std::string error = LoadCatalogueFile(path.empty() ? eng::AssetPath(Catalogue::ASSET) : path, c);
    if (error.empty())
        SetCatalogue(std::move(c));
    else
        eng::LogError(error);
    return error;
}

// ---- Lookups ----

const LevelEntry* LevelCatalogue::GetObj(int levelID) const
{
    for (const auto& o : m_lists.levels)
        if (o.id == levelID)
            return &o;
    return nullptr;
}

const ChallengeGroup* LevelCatalogue::GetGroup(int specialBlockID) const
{
    for (const auto& g : m_lists.specials)
        if (g.id == specialBlockID)
            return &g;
    return nullptr;
}

const LevelEntry* LevelCatalogue::GetChallengeObj(int specialBlockID, int levelID) const
{
    const ChallengeGroup* g = GetGroup(specialBlockID);
    return g ? g->GetObj(levelID) : nullptr;
}

bool LevelCatalogue::HaveLevel(int levelID) const { return ProgressStore::Exists() && GetObj(levelID) != nullptr; }

std::vector<const LevelEntry*> LevelCatalogue::GetLevelsInBlock(int blockID) const
{
    std::vector<const LevelEntry*> out;
    for (const auto& o : m_lists.levels)
        if (o.GetBlockID() == blockID)
            out.push_back(&o);
    return out;
}

int LevelCatalogue::GetNumberOfLevelByBlockID(int blockID) const
{
    return static_cast<int>(GetLevelsInBlock(blockID).size());
}

int LevelCatalogue::GetNumberOfLevelFinishedByBlockID(int blockID) const
{
    const ProgressStore* s = ProgressStore::Find();
    if (!s)
        return 0;
    int n = 0;
    for (const LevelEntry* o : GetLevelsInBlock(blockID))
        n += s->IsLevelFinished(o->Key()) ? 1 : 0;
    return n;
}

int LevelCatalogue::GetSpecialLevelInBlock(int specialBlockID) const
{
    const ChallengeGroup* g = GetGroup(specialBlockID);
    return g ? static_cast<int>(g->levels.size()) : 0;
}

bool LevelCatalogue::IsEndLevel(int levelID) const
{
    return !m_lists.levels.empty() && m_lists.levels.back().id == levelID;
}

// Only the final entry's result is read. It can stand for the rest because the store opens normal
// levels one after another.
bool LevelCatalogue::IsAllLevelsFinished() const
{
    const ProgressStore* s = ProgressStore::Find();
    return s && !m_lists.levels.empty() && s->IsLevelFinished(m_lists.levels.back().Key());
}

std::optional<std::string> LevelCatalogue::GetBlockTitle(int blockID, bool special) const
{
    if (special)
        return GetSpecialBlockName(blockID);
    if (blockID < 0 || blockID >= static_cast<int>(kBlockTitles.size()))
        return fw::Tr("BLOCK_COMING_SOON");
    return fw::Tr(kBlockTitles[static_cast<size_t>(blockID)]);
}

std::optional<std::string> LevelCatalogue::GetSpecialBlockName(int specialBlockID) const
{
    const ChallengeGroup* g = GetGroup(specialBlockID);
    return g ? std::optional<std::string>(NameInLanguage(g->name)) : std::nullopt;
}

// A special block is found by its id, a normal one by its position in the list. Null means there
// is no such block or no condition for it, and CanUnlockBlock treats that as a refusal, not as a
// condition that asks nothing.
const LevelBlockUnlock* LevelCatalogue::GetBlockCondition(int blockID, bool special) const
{
    if (special)
    {
        const ChallengeGroup* g = GetGroup(blockID);
        return g ? &g->condition : nullptr;
    }
    if (blockID < 0 || blockID >= static_cast<int>(m_lists.blockConditions.size()))
        return nullptr;
    return &m_lists.blockConditions[static_cast<size_t>(blockID)];
}

// ---- Block state and progress ----

bool LevelCatalogue::IsBlockUnlocked(int blockID, bool special)
{
    const ProgressStore* s = ProgressStore::Find();
    if (!s)
        return false;
    if (special)
        return s->IsBlockUnlocked(blockID, true);
    // The last open level decides: level 15 gives 0, so only block 0 is open, and level 16 gives
    // 1, which opens block 1 as well.
    return s->GetLastLevel() / kLevelsPerBlock >= blockID;
}

bool LevelCatalogue::IsBlockFinished(int blockID, bool special) const
{
    if (special)
    {
        const ChallengeGroup* g = GetGroup(blockID);
        return g && g->IsFinished();
    }
    // Without the test for zero, a block with no levels would count as finished, since 0 of 0 are
    // equal.
    const int n = GetNumberOfLevelByBlockID(blockID);
    return n > 0 && GetNumberOfLevelFinishedByBlockID(blockID) == n;
}

float LevelCatalogue::GetBlockProgressPercentage(int blockID, bool special) const
{
    if (special)
    {
        const ChallengeGroup* g = GetGroup(blockID);
        return g ? g->GetProgressPercentage() : 0.0f;
    }
    const int n = GetNumberOfLevelByBlockID(blockID);
    if (n == 0)
        return 0.0f;
    return std::clamp(static_cast<float>(GetNumberOfLevelFinishedByBlockID(blockID)) / static_cast<float>(n), 0.0f,
                      1.0f);
}

std::optional<std::string> LevelCatalogue::GetBlockProgressString(int blockID, bool special) const
{
    if (special)
    {
        const ChallengeGroup* g = GetGroup(blockID);
        return g ? std::optional<std::string>(g->GetProgressString()) : std::nullopt;
    }
    return fw::Tr("BLOCK_PROGRESS", {std::to_string(GetNumberOfLevelFinishedByBlockID(blockID)),
                                     std::to_string(GetNumberOfLevelByBlockID(blockID))});
}

// ---- Unlock rules ----

bool LevelCatalogue::CanUnlockBlock(int blockID) const
{
    const LevelBlockUnlock* c = GetBlockCondition(blockID, false);
    return c && c->CanUnlockBlock();
}

// Checks the position, the next level and the condition, but not whether the last level was won;
// OpenEarnedBlock adds that test.
int LevelCatalogue::UnlockNextBlock() const
{
    ProgressStore* s = ProgressStore::Find();
    if (!s)
        return -1;
    const int last = s->GetLastLevel();
    // Only the end of a block passes: for level 15, 16 divides evenly and the block to open is 15
    // / 16 + 1 = 1. For level 14 the remainder is 15 and nothing opens.
    if ((last + 1) % kLevelsPerBlock != 0)
        return -1;
    const int block = last / kLevelsPerBlock + 1;
    // The level controller asks HaveLevel first; checked here too so no caller can open a
    // level the catalogue does not hold.
    if (!GetObj(last + 1) || !CanUnlockBlock(block))
        return -1;
    // The new block's first level, recorded with no stars, is what makes the block open; the store
    // saves as part of this call.
    s->AddNormalLevel(last + 1, 0, 0);
    return block;
}

int LevelCatalogue::OpenEarnedBlock() const
{
    const ProgressStore* s = ProgressStore::Find();
    if (!s)
        return -1;
    const int last = s->GetLastLevel();
    const LevelSaveData* won = s->GetLastLevelSaveData();
    // A missing record counts as not won. A level that is open but not won has 0 stars, so it
    // stops here too.
    if (!IsEndOfBlock(last) || !won || won->m_star < 1)
        return -1;
    return UnlockNextBlock();
}

bool LevelCatalogue::CheckUnlocks() const
{
    ProgressStore* s = ProgressStore::Find();
    if (!s)
        return false;
    bool opened = false;
    // Blocks already open are skipped, so they are neither saved nor announced again. The loop
    // does not stop at the first success, so several blocks can open in one call, and the pending
    // mark stays until ClearNewSpecialUnlock.
    for (const auto& g : m_lists.specials)
        if (!IsBlockUnlocked(g.id, true) && g.condition.CanUnlockBlock())
        {
            s->UnlockSpecialBlock(g.id);
            fw::Game::Current().Part<NewSpecialUnlock>().pending = true;
            opened = true;
        }
    return opened;
}

bool LevelCatalogue::CanUnlockFireMode() const
{
    return ProgressStore::Exists() && m_lists.fireModeCondition.CanUnlockBlock();
}

void LevelCatalogue::NextLevel(const LevelId& o) const
{
    ProgressStore* s = ProgressStore::Find();
    if (!s)
        return;
    if (o.special && o.id > GetSpecialLevelInBlock(o.block) - 1)
        return;
    s->NextLevel(o);
}

// ---- Fire mode ----

bool LevelCatalogue::BandAccepts(int band, float diff)
{
    if (diff >= kMaxDiff && band > kTopBand)
        return true;
    // The lower edge belongs to the band and the upper one to the next. A score of 10 gives 10 /
    // 42 = 0.238, which lies between 0.2 and 0.3 and so is accepted by band 2.
    return static_cast<float>(band) * kDiffStep <= diff && diff < static_cast<float>(band + 1) * kDiffStep;
}

std::vector<const LevelEntry*> LevelCatalogue::GetListByDiff(float diff) const
{
    std::vector<const LevelEntry*> out;
    // Entries with band -1 are outside the pool and are left out before the bands are compared.
    for (const auto& o : m_lists.fireMode)
        if (o.endlessDiff >= 0 && BandAccepts(o.endlessDiff, diff))
            out.push_back(&o);
    return out;
}

// Works in two steps: collect the candidates of the score's band, or of the nearest filled band
// when it has none, then take an unused one from a random starting point. The caller keeps the
// used list between calls; that list is the only memory of what was given.
const LevelEntry* LevelCatalogue::GetRandomFireModeObj(std::vector<int>& used, int score) const
{
    const float diff = static_cast<float>(score) / static_cast<float>(FIRE_MODE_MAX_LEVEL);
    std::vector<const LevelEntry*> candidates = GetListByDiff(diff);
    if (candidates.empty())
    {
        // Bands above the top one count as one band, so "nearest" has a meaning there too.
        auto level = [](int band) { return std::min(band, kTopBand + 1); };
        // Finds the band the score itself falls in, as the point to measure distance from; 7
        // stands for everything above the top band.
        int wanted = diff >= kMaxDiff ? kTopBand + 1 : 0;
        for (int b = 0; b <= kTopBand; ++b)
            if (BandAccepts(b, diff))
                wanted = b;
        int best = -1;
        for (const auto& o : m_lists.fireMode)
        {
            if (o.endlessDiff < 0)
                continue;
            const int d = std::abs(level(o.endlessDiff) - wanted);
            // On equal distance the lower band wins, whatever the order of the pool: if band 3 is
            // wanted and only 2 and 4 have objects, the choice is 2.
            if (best < 0 || d < std::abs(best - wanted) ||
                (d == std::abs(best - wanted) && level(o.endlessDiff) < best))
                best = level(o.endlessDiff);
        }
        // Still -1 means that no entry in the pool has a band.
        if (best < 0)
        {
            eng::LogError("LevelCatalogue: the Fire-mode pool has no objects");
            return nullptr;
        }
        eng::LogWarning("LevelCatalogue: no Fire-mode object for score " + std::to_string(score) + "; using band " +
                        std::to_string(best) + (best > kTopBand ? " and above" : ""));
        for (const auto& o : m_lists.fireMode)
            if (o.endlessDiff >= 0 && level(o.endlessDiff) == best)
                candidates.push_back(&o);
    }
    // There is at least one candidate from here on, so the remainder below never divides by zero.
    const int n = static_cast<int>(candidates.size());
    for (int round = 0; round < 2; ++round)
    {
        // One draw sets the start and the walk wraps round the end, so each candidate is looked at
        // once. With four candidates and a start of 2 the order is 2, 3, 0, 1.
        const int a = eng::Random::Range(0, n);
        for (int i = 0; i < n; ++i)
        {
            const LevelEntry* c = candidates[static_cast<size_t>((a + i) % n)];
            if (std::find(used.begin(), used.end(), c->id) == used.end())
            {
                used.push_back(c->id);
                return c;
            }
        }
        // This forgets the ids used in other bands as well, since the list is shared by all of
        // them.
        used.clear();
    }
    return nullptr; // not reached: after clearing, the first candidate is free
}

} // namespace game
