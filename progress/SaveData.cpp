#include "progress/SaveData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace game
{

using nlohmann::json;
using nlohmann::ordered_json;

int SaveData::GetLastLevelID() const
{
    int last = 0;
    for (const auto& l : m_levelSaveData)
        last = std::max(last, l.m_id);
    return last;
}

int SaveData::GetCurrentLevel()
{
    if (m_currentLevel == -1)
        m_currentLevel = GetLastLevelID();
    return m_currentLevel;
}

LevelSaveData* SaveData::GetLevelByID(int id)
{
    auto it = std::find_if(m_levelSaveData.begin(), m_levelSaveData.end(),
                           [id](const LevelSaveData& l) { return l.m_id == id; });
    return it == m_levelSaveData.end() ? nullptr : &*it;
}
const LevelSaveData* SaveData::GetLevelByID(int id) const { return const_cast<SaveData*>(this)->GetLevelByID(id); }

GroupSaveData* SaveData::GetGroup(int id)
{
    auto it = std::find_if(m_challengeSaveData.begin(), m_challengeSaveData.end(),
                           [id](const GroupSaveData& g) { return g.m_id == id; });
    return it == m_challengeSaveData.end() ? nullptr : &*it;
}
const GroupSaveData* SaveData::GetGroup(int id) const { return const_cast<SaveData*>(this)->GetGroup(id); }

const LevelSaveData* SaveData::GetLevelInGroup(int block, int id) const
{
    const GroupSaveData* g = GetGroup(block);
    return g ? g->GetLevel(id) : nullptr;
}

int SaveData::GetLastLevelIDInGroup(int block) const
{
    const GroupSaveData* g = GetGroup(block);
    if (!g || g->m_list.empty())
        return -1;
    int last = g->m_list.front().m_id;
    for (const auto& l : g->m_list)
        last = std::max(last, l.m_id);
    return last;
}

namespace
{
LevelSaveData& GetOrCreate(SaveData& d, int block, int id)
{
    GroupSaveData* g = d.GetGroup(block);
    if (!g)
    {
        d.m_challengeSaveData.push_back(GroupSaveData{{}, block});
        g = &d.m_challengeSaveData.back();
    }
    if (LevelSaveData* l = g->GetLevel(id))
        return *l;
    g->m_list.push_back(LevelSaveData{id, 0, 0, false});
    return g->m_list.back();
}
} // namespace

LevelSaveData& SaveData::GetOrCreateSpecialLevelSaveData(const LevelId& o) { return GetOrCreate(*this, o.block, o.id); }
LevelSaveData& SaveData::GetOrCreateSpecialNextLevelSaveData(const LevelId& o)
{
    return GetOrCreate(*this, o.block, o.id + 1);
}

void SaveData::Reset() { *this = SaveData{}; }

int SaveData::BoundLevelIds()
{
    auto outside = [](int id) { return id < 0 || id > kMaxLevelId; };
    auto byId = [&](const auto& r) { return outside(r.m_id); };
    size_t dropped = std::erase_if(m_levelSaveData, byId) + std::erase_if(m_challengeSaveData, byId);
    for (GroupSaveData& g : m_challengeSaveData)
        dropped += std::erase_if(g.m_list, byId);
    if (m_currentLevel != -1 && outside(m_currentLevel))
        m_currentLevel = -1;
    return static_cast<int>(dropped);
}

// ---- JSON ----

namespace
{
// The shortest decimal that reads back to the same float, so 49.7f is written as 49.7.
double Tidy(float f)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

ordered_json LevelJson(const LevelSaveData& l)
{
    return ordered_json{{"m_id", l.m_id}, {"m_star", l.m_star}, {"m_percentage", Tidy(l.m_percentage)}};
}

struct Reader
{
    std::string error;

    bool Fail(std::string why)
    {
        if (error.empty())
            error = std::move(why);
        return false;
    }
    bool Int(const json& o, const char* key, int& out)
    {
        auto it = o.find(key);
        if (it == o.end())
            return true;
        if (!it->is_number_integer())
            return Fail(std::string(key) + " is not an integer");
        const bool tooBig = it->is_number_unsigned() && it->get<unsigned long long>() > INT32_MAX;
        const auto v = it->get<long long>();
        if (tooBig || v < INT32_MIN || v > INT32_MAX)
            return Fail(std::string(key) + " is out of range");
        out = static_cast<int>(v);
        return true;
    }
    bool Float(const json& o, const char* key, float& out)
    {
        auto it = o.find(key);
        if (it == o.end())
            return true;
        if (!it->is_number())
            return Fail(std::string(key) + " is not a number");
        const double v = it->get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e30)
            return Fail(std::string(key) + " is out of range");
        out = static_cast<float>(v);
        return true;
    }
    bool Bool(const json& o, const char* key, bool& out)
    {
        auto it = o.find(key);
        if (it == o.end())
            return true;
        if (!it->is_boolean())
            return Fail(std::string(key) + " is not true or false");
        out = it->get<bool>();
        return true;
    }
    const json* Array(const json& o, const char* key)
    {
        static const json empty = json::array();
        auto it = o.find(key);
        if (it == o.end())
            return &empty;
        if (!it->is_array())
        {
            Fail(std::string(key) + " is not a list");
            return nullptr;
        }
        return &*it;
    }
    bool Level(const json& j, LevelSaveData& l)
    {
        if (!j.is_object())
            return Fail("a level record is not an object");
        if (!(Int(j, "m_id", l.m_id) && Int(j, "m_star", l.m_star) && Float(j, "m_percentage", l.m_percentage)))
            return false;
        l.m_star = std::clamp(l.m_star, 0, 3);
        return true;
    }
    bool Levels(const json& o, const char* key, std::vector<LevelSaveData>& out)
    {
        const json* a = Array(o, key);
        if (!a)
            return false;
        for (const auto& j : *a)
        {
            LevelSaveData l;
            if (!Level(j, l))
                return false;
            out.push_back(l);
        }
        return true;
    }
};
} // namespace

std::string SaveData::ToJson() const
{
    ordered_json levels = ordered_json::array();
    for (const auto& l : m_levelSaveData)
        levels.push_back(LevelJson(l));
    ordered_json groups = ordered_json::array();
    for (const auto& g : m_challengeSaveData)
    {
        ordered_json list = ordered_json::array();
        for (const auto& l : g.m_list)
            list.push_back(LevelJson(l));
        groups.push_back(ordered_json{{"m_list", std::move(list)}, {"m_id", g.m_id}});
    }
    ordered_json j;
    j["m_levelSaveData"] = std::move(levels);
    j["m_challengeSaveData"] = std::move(groups);
    j["m_dailyChallengeCount"] = m_dailyChallengeCount;
    j["m_bestFireModeScore"] = m_bestFireModeScore;
    j["m_currentLevel"] = m_currentLevel;
    j["m_freeHint"] = m_freeHint;
    j["m_tutOneHandShown"] = m_tutOneHandShown;
    j["m_tutTwoHandShown"] = m_tutTwoHandShown;
    return j.dump();
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string* error)
{
    json j = json::parse(text, nullptr, false);
    Reader r;
    SaveData d;
    bool ok = false;
    if (j.is_discarded())
        r.Fail("not JSON");
    else if (!j.is_object())
        r.Fail("not a save record");
    else if (r.Levels(j, "m_levelSaveData", d.m_levelSaveData))
    {
        ok = true;
        if (const json* groups = r.Array(j, "m_challengeSaveData"))
        {
            for (const auto& g : *groups)
            {
                GroupSaveData gd;
                if (!g.is_object())
                    ok = r.Fail("a special block record is not an object");
                else
                    ok = r.Levels(g, "m_list", gd.m_list) && r.Int(g, "m_id", gd.m_id);
                if (!ok)
                    break;
                d.m_challengeSaveData.push_back(std::move(gd));
            }
        }
        else
            ok = false;
        ok = ok && r.Int(j, "m_dailyChallengeCount", d.m_dailyChallengeCount) &&
             r.Int(j, "m_bestFireModeScore", d.m_bestFireModeScore) && r.Int(j, "m_currentLevel", d.m_currentLevel) &&
             r.Int(j, "m_freeHint", d.m_freeHint) && r.Bool(j, "m_tutOneHandShown", d.m_tutOneHandShown) &&
             r.Bool(j, "m_tutTwoHandShown", d.m_tutTwoHandShown);
    }
    if (!ok)
    {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    return d;
}

} // namespace game
