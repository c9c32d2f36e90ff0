/*
 * Reads the level catalogue from JSON and keeps the player's progress in memory. Load fills two
 * maps, numbered levels by id and special levels by block, with templates that read their level
 * data when first built; the lookups answer from these maps. NextLevel and UnlockNextBlock change
 * progress only when `progress` holds a MemoryProgress, and otherwise do nothing. Special levels
 * count their ids from 0 within a block, so they would clash with numbered levels in `records`,
 * which is keyed by id alone, and are kept out of it.
 */
#include "content/PlaySeams.h"

#include "content/LevelObjectFactory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

bool JsonLevelCatalogue::Load(const std::string& text, std::string& error)
{
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the same error as a missing list.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array() || j["levels"].empty())
    {
        error = "the level catalogue needs a non-empty \"levels\" list";
        return false;
    }
    // Cleared only after the list has passed its check, so a text refused above leaves the earlier
    // catalogue as it was.
    m_levels.clear();
    m_specials.clear();
    for (const auto& e : j["levels"])
    {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer() || !e.contains("object") ||
            !e["object"].is_string())
        {
            error = "a level entry needs an integer \"id\" and an \"object\" name";
            return false;
        }
        const int id = e["id"].get<int>();
        if (id < 0 || m_levels.count(id))
        {
            error = "level id " + std::to_string(id) + " is negative or used twice";
            return false;
        }
        m_levels[id] = MakeLevelTemplate(e["object"].get<std::string>(), {.id = id});
    }
    if (j.contains("specials") && j["specials"].is_array())
        for (const auto& g : j["specials"])
        {
            // Specials are optional: a malformed group is passed over, whereas a malformed level
            // entry fails the load.
            if (!g.is_object() || !g.contains("id") || !g["id"].is_number_integer() || !g.contains("levels") ||
                !g["levels"].is_array())
                continue;
            const int block = g["id"].get<int>();
            auto& list = m_specials[block];
            int i = 0;
            for (const auto& e : g["levels"])
            {
                // An entry is a plain string or an object with an "object" name. One that is
                // neither still takes a place in the list, so the levels after it keep their
                // index.
                const std::string name = e.is_string() ? e.get<std::string>()
                                         : e.is_object() && e.contains("object") && e["object"].is_string()
                                             ? e["object"].get<std::string>()
                                             : std::string();
                list.push_back(MakeLevelTemplate(name, {.id = i++, .special = true, .blockIDOverride = block}));
            }
        }
    return true;
}

LevelTemplatePtr JsonLevelCatalogue::GetObj(int id) const
{
    auto it = m_levels.find(id);
    return it == m_levels.end() ? nullptr : it->second;
}

LevelTemplatePtr JsonLevelCatalogue::GetChallengeObj(int blockID, int id) const
{
    auto it = m_specials.find(blockID);
    if (it == m_specials.end() || id < 0 || id >= static_cast<int>(it->second.size()))
        return nullptr;
    return it->second[id];
}

// The map is ordered by id, so its last key is the highest one. The empty check must come first,
// as there is no last entry to read otherwise.
bool JsonLevelCatalogue::IsEndLevel(int id) const { return !m_levels.empty() && m_levels.rbegin()->first == id; }
bool JsonLevelCatalogue::HaveLevel(int id) const { return m_levels.count(id) > 0; }

int JsonLevelCatalogue::GetSpecialLevelInBlock(int blockID) const
{
    auto it = m_specials.find(blockID);
    return it == m_specials.end() ? 0 : static_cast<int>(it->second.size());
}

void JsonLevelCatalogue::NextLevel(const PlayObj& level)
{
    auto* mem = dynamic_cast<MemoryProgress*>(progress.get());
    if (!mem)
        return;
    if (level.specical)
    {
        // Stops at the block's last index: with 4 levels, finishing 1 opens 2, and finishing 3
        // stays at 3.
        mem->lastSpecial[level.blockID] = std::min(level.id + 1, GetSpecialLevelInBlock(level.blockID) - 1);
        return;
    }
    // Inside a block the next level opens at once; the next block waits for its condition.
    if ((level.id & 15) != 15 && HaveLevel(level.id + 1))
        mem->lastLevel = std::max(mem->lastLevel, level.id + 1);
}

// Takes the last unlocked level over the block edge where NextLevel stops: finishing 14 opens 15,
// finishing 15 opens nothing, and this call turns 15 into 16. It does not test the block's
// condition; the caller must have done so.
void JsonLevelCatalogue::UnlockNextBlock()
{
    if (auto* mem = dynamic_cast<MemoryProgress*>(progress.get()))
        if (HaveLevel(mem->lastLevel + 1))
            ++mem->lastLevel;
}

int MemoryProgress::GetLastSpecialLevel(int blockID) const
{
    auto it = lastSpecial.find(blockID);
    return it == lastSpecial.end() ? 0 : it->second;
}

// Not const, because asking about an unlocked level without a record creates an empty one. From
// then on GetRecordPercentage finds that record instead of answering -1.
int MemoryProgress::GetStar(const PlayObj& level)
{
    if (level.specical)
        return 0;
    auto it = records.find(level.id);
    if (it != records.end())
        return it->second.stars;
    if (level.id <= lastLevel)
        records[level.id] = {};
    return 0;
}

float MemoryProgress::GetRecordPercentage(const PlayObj& level) const
{
    auto it = records.find(level.id);
    return level.specical || it == records.end() ? -1.0f : it->second.percentage;
}

void MemoryProgress::AddLevel(const PlayObj& level, int stars, float percentage)
{
    if (level.specical)
        return;
    // Stars and percentage are separate bests and may come from different tries: 3 stars with 48,
    // then 2 stars with 50, leaves 3 and 50.
    Record& r = records[level.id];
    r.stars = std::max(r.stars, stars);
    r.percentage = std::max(r.percentage, percentage);
}

bool MemoryProgress::IsLastLevelUnlocked(const PlayObj& level) const
{
    return level.specical ? level.id == GetLastSpecialLevel(level.blockID) : level.id == lastLevel;
}

// A third star counts as a king in GetTotalKing, not as a star here: levels with 3, 2 and 1 stars
// give 2 + 2 + 1 = 5 stars and one king.
int MemoryProgress::GetTotalStar() const
{
    int n = 0;
    for (auto& [id, r] : records)
        n += std::min(r.stars, 2);
    return n;
}

int MemoryProgress::GetTotalKing() const
{
    int n = 0;
    for (auto& [id, r] : records)
        n += r.stars >= 3 ? 1 : 0;
    return n;
}
