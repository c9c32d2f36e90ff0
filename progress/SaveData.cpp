/*
 * Holds the lookups, repairs and JSON form of the save record. Lookups scan the level and block
 * lists by id, and the creating ones append what is missing. Saving goes through ToJson, where a
 * Cursor writes the text by hand into a buffer sized beforehand. Loading goes through FromJson,
 * where a Reader checks each value's kind and stops at the first bad one. FromJson does not judge
 * whether values make sense in the game; KeepWithinReach does that as a separate step on a record
 * already read. The key names in the writer and the reader must stay the same.
 */
#include "progress/SaveData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace game
{

using nlohmann::json;

// Scans the whole list instead of taking its last entry, because the list is in opening order and
// nothing here keeps it sorted by id. An empty list and a list holding only level 0 both give 0.
int SaveData::GetLastLevelID() const
{
    int last = 0;
    for (const auto& l : m_levelSaveData)
        last = std::max(last, l.m_id);
    return last;
}

// Not const because the first call stores its answer. After that the value no longer follows newly
// opened levels; on an empty record it becomes 0, which counts as chosen.
int SaveData::GetCurrentLevel()
{
    if (m_currentLevel == -1)
        m_currentLevel = GetLastLevelID();
    return m_currentLevel;
}

// The pointer leads into the vector, so adding or erasing levels can leave it dangling; look the
// level up again after such a change.
LevelSaveData* SaveData::GetLevelByID(int id)
{
    auto it = std::find_if(m_levelSaveData.begin(), m_levelSaveData.end(),
                           [id](const LevelSaveData& l) { return l.m_id == id; });
    return it == m_levelSaveData.end() ? nullptr : &*it;
}
// The cast is sound only while the non-const overload just searches and changes nothing; GetGroup
// relies on the same rule.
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

// Id 0 is a valid level id, so "nothing here" needs -1 and the search starts from the first
// record's id rather than from 0.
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
// The returned reference points into the block's level list. A later call that appends a level or
// a block may move the storage, so finish with one reference before asking for the next.
LevelSaveData& GetOrCreate(SaveData& d, int block, int id)
{
    GroupSaveData* g = d.GetGroup(block);
    if (!g)
    {
        d.m_challengeSaveData.push_back(GroupSaveData{{}, block});
        // Taken after the push because push_back may move every block to new storage.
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
    // The next level is taken as id + 1: level 4 of a block leads to level 5 of the same block.
    // Whether the block has such a level is for the caller to know.
    return GetOrCreate(*this, o.block, o.id + 1);
}

namespace
{
// Both ends, 0 and kMaxLevelId, are valid. The same range serves levels and special blocks.
bool OutsideIds(int id) { return id < 0 || id > kMaxLevelId; }

// Returns whether the value had to change, so callers can add the results up as a count of
// repairs.
template <class T> bool Clamp(T& v, T lo, T hi)
{
    const T c = std::clamp(v, lo, hi);
    const bool changed = c != v;
    v = c;
    return changed;
}

// Keeps the first record of every id, with the best stars and percentage of all records of it.
int MergeLevels(std::vector<LevelSaveData>& levels)
{
    // Maps a level id to its index in kept, so each repeat is found without scanning the list
    // again.
    std::unordered_map<int, std::size_t> first;
    std::vector<LevelSaveData> kept;
    kept.reserve(levels.size());
    for (const LevelSaveData& l : levels)
    {
        // kept.size() is read before the push below, so it is the index the new record is about to
        // get. For a repeated id emplace changes nothing and gives back the earlier entry.
        auto [it, fresh] = first.emplace(l.m_id, kept.size());
        if (fresh)
        {
            kept.push_back(l);
            continue;
        }
        LevelSaveData& k = kept[it->second];
        // Each value is raised on its own, so the result can be a mix: 1 star at 80 percent and 3
        // stars at 60 percent become 3 stars at 80 percent.
        k.m_star = std::max(k.m_star, l.m_star);
        k.m_percentage = std::max(k.m_percentage, l.m_percentage);
        k.m_new = k.m_new || l.m_new;
    }
    // Counts the repeats, so three records of one id give 2. It has to be worked out before kept
    // is moved from.
    const int merged = static_cast<int>(levels.size() - kept.size());
    levels = std::move(kept);
    return merged;
}

// Counts values, not records: a level with both stars and percentage out of range adds 2.
int ClampLevels(std::vector<LevelSaveData>& levels)
{
    int clamped = 0;
    for (LevelSaveData& l : levels)
        clamped += Clamp(l.m_star, 0, 3) + Clamp(l.m_percentage, 0.0f, 100.0f);
    return clamped;
}
} // namespace

// Lists only the kinds of repair that happened, separated by commas, and gives an empty text when
// there were none.
std::string SaveData::Repairs::Describe() const
{
    std::string out;
    auto add = [&out](int n, const char* what)
    {
        if (n > 0)
            out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(droppedRecords, "records of levels no catalogue can hold dropped");
    add(mergedRecords, "second records of one level merged");
    add(clampedValues, "values beyond the game's reach clamped");
    return out;
}

SaveData::Repairs SaveData::KeepWithinReach()
{
    // The order is drop, merge, clamp. Clamping last means it sees only the records that stay: two
    // records of one level with 7 and 2 stars merge to 7 and are then clamped to 3, counted as one
    // merge and one clamp.
    Repairs r;
    auto byId = [](const auto& rec) { return OutsideIds(rec.m_id); };
    r.droppedRecords =
        static_cast<int>(std::erase_if(m_levelSaveData, byId) + std::erase_if(m_challengeSaveData, byId));
    for (GroupSaveData& g : m_challengeSaveData)
        r.droppedRecords += static_cast<int>(std::erase_if(g.m_list, byId));
    // -1 lies outside the id range too, so it is let through first; otherwise a record with no
    // level chosen would count as repaired each time.
    if (m_currentLevel != -1 && OutsideIds(m_currentLevel))
    {
        m_currentLevel = -1;
        ++r.droppedRecords;
    }

    r.mergedRecords = MergeLevels(m_levelSaveData);
    std::unordered_map<int, std::size_t> firstGroup;
    std::vector<GroupSaveData> groups;
    groups.reserve(m_challengeSaveData.size());
    for (GroupSaveData& g : m_challengeSaveData)
    {
        auto [it, fresh] = firstGroup.emplace(g.m_id, groups.size());
        if (fresh)
            groups.push_back(std::move(g));
        else
        {
            // Levels of a repeated block are only appended here, and may now hold one id twice.
            // The MergeLevels pass further down settles that, so it must come after this loop.
            // Blocks holding levels 0, 1 and level 1 count as two merges: one block, one level.
            std::vector<LevelSaveData>& list = groups[it->second].m_list;
            list.insert(list.end(), g.m_list.begin(), g.m_list.end());
            ++r.mergedRecords;
        }
    }
    m_challengeSaveData = std::move(groups);
    for (GroupSaveData& g : m_challengeSaveData)
        r.mergedRecords += MergeLevels(g.m_list);

    r.clampedValues = ClampLevels(m_levelSaveData);
    for (GroupSaveData& g : m_challengeSaveData)
        r.clampedValues += ClampLevels(g.m_list);
    // The Fire best has no real upper limit, so its upper bound is the largest int and only values
    // below -1 change.
    r.clampedValues += Clamp(m_freeHint, 0, kMaxFreeHints) + Clamp(m_dailyChallengeCount, 0, kMaxCount) +
                       Clamp(m_bestFireModeScore, -1, std::numeric_limits<int>::max());
    return r;
}

// ---- JSON ----

namespace
{
// What the reader takes as a percentage; anything else would make the whole record unreadable.
constexpr float kLargestPercentage = 1e30f; // written as 1e+30, which reads back as 1e30

// The longest texts a part of the record can take, so the whole text is written into one
// buffer sized beforehand: a level ({"m_id":-2147483648,"m_star":-2147483648,"m_percentage":
// -100000000000000.0} with its comma), a special block around its levels, and the rest.
constexpr std::size_t kLongestLevel = 80;
// The keys, brackets, comma and longest id around a block's levels take 33 characters, so this
// leaves some slack.
constexpr std::size_t kLongestBlock = 40;
// The top-level keys, four longest integers and two flags take at most 223 characters. Recount
// when adding a field, because Cursor does not check for the end of the buffer.
constexpr std::size_t kLongestRest = 256;

// Writes at a cursor into a buffer that is long enough.
struct Cursor
{
    // Where the next character goes. Every write moves it on, and ToJson reads the final length
    // from it.
    char* p;

    void Put(std::string_view s)
    {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    }
    void Put(char c) { *p++ = c; }
    void Zeros(int n)
    {
        std::memset(p, '0', static_cast<std::size_t>(n));
        p += n;
    }
    // 11 characters hold the longest int, -2147483648.
    void Int(int v) { p = std::to_chars(p, p + 11, v).ptr; }
    void Bool(bool b) { Put(b ? std::string_view("true") : std::string_view("false")); }
    void Float(float f);
    void Levels(const std::vector<LevelSaveData>& levels);
};

// The shortest decimal that reads back to the same float (49.7f as 49.7), laid out as the json
// library lays out a number with a fraction: fixed notation with at least one decimal while the
// decimal point falls between 4 places before the first digit and 15 after it ("48.0",
// "0.0005", "90282311680.0"), scientific notation outside that ("1e+16", "1.5e-05"). A value
// the reader would refuse (not finite, or beyond 1e30) is written as 0.0.
void Cursor::Float(float f)
{
    if (!std::isfinite(f) || std::fabs(f) > kLargestPercentage)
        f = 0;
    if (f == 0)
    {
        Put(std::signbit(f) ? std::string_view("-0.0") : std::string_view("0.0"));
        return;
    }
    // The shortest form, fixed ("90282311680", "0.25") or scientific ("1.5e-05"), taken apart
    // into its significant digits and where the decimal point falls among them.
    char text[64];
    const char* end = std::to_chars(text, text + sizeof text, f).ptr;
    const char* q = text;
    if (*q == '-')
    {
        Put('-');
        ++q;
    }
    // Digits are collected without the point, and point remembers how many came before it: "49.7"
    // gives 497 with point 2.
    char digits[64];
    int k = 0;
    int point = -1;
    for (; q < end && *q != 'e'; ++q)
    {
        if (*q == '.')
            point = k;
        else
            digits[k++] = *q;
    }
    // From here the value is 0.DIGITS times 10 to the power n. For "1.5e-05" the digits are 15 and
    // n starts at 1, then the exponent brings it to -4.
    int n = point < 0 ? k : point;
    if (q < end)
    {
        // from_chars accepts a minus sign but not a plus, so the plus is stepped over by hand.
        ++q;
        if (*q == '+')
            ++q;
        int exponent = 0;
        std::from_chars(q, end, exponent);
        n += exponent;
    }
    // A dropped leading zero moves the point: "0.25" gives digits 025 with n 1, then 25 with n 0.
    // Dropped trailing zeros leave n alone: "100" becomes 1 with n 3. One digit is kept in any
    // case.
    int first = 0;
    while (first < k - 1 && digits[first] == '0')
        ++first, --n;
    while (k > first + 1 && digits[k - 1] == '0')
        --k;
    const std::string_view all(digits + first, static_cast<std::size_t>(k - first));
    const int len = static_cast<int>(all.size());

    constexpr int kMaxFixed = 15;
    constexpr int kMinFixed = -4;
    // A whole number: digits 1 with n 3 get two zeros back and a fraction, giving "100.0".
    if (len <= n && n <= kMaxFixed)
    {
        Put(all);
        Zeros(n - len);
        Put(".0");
    }
    else if (0 < n && n <= kMaxFixed)
    {
        // The point falls among the digits: 497 with n 2 is split into "49.7".
        Put(all.substr(0, static_cast<std::size_t>(n)));
        Put('.');
        Put(all.substr(static_cast<std::size_t>(n)));
    }
    else if (kMinFixed < n && n <= 0)
    {
        // The point lies before the first digit: 5 with n -3 gives "0.0005".
        Put("0.");
        Zeros(-n);
        Put(all);
    }
    else
    {
        Put(all[0]);
        if (len > 1)
        {
            Put('.');
            Put(all.substr(1));
        }
        // Scientific form has one digit before the point, hence n - 1: 15 with n -4 gives exponent
        // -5, written "1.5e-05" with the exponent padded to two digits.
        const int e = n - 1;
        Put(e < 0 ? "e-" : "e+");
        const int magnitude = e < 0 ? -e : e;
        if (magnitude < 10)
            Put('0');
        Int(magnitude);
    }
}

// Writes the three keys that Reader::Level reads. m_new is not part of the text, so a level read
// back has that flag at its default.
void Cursor::Levels(const std::vector<LevelSaveData>& levels)
{
    Put('[');
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelSaveData& l = levels[i];
        Put(i == 0 ? std::string_view("{\"m_id\":") : std::string_view(",{\"m_id\":"));
        Int(l.m_id);
        Put(",\"m_star\":");
        Int(l.m_star);
        Put(",\"m_percentage\":");
        Float(l.m_percentage);
        Put('}');
    }
    Put(']');
}

// Each reader returns false on failure, so calls chained with && stop at the first problem. A
// missing key counts as success and leaves the target as it was, which is how defaults survive.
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
        // Tested on the unsigned value first, because a number above the range of long long would
        // wrap in the conversion below: 18446744073709551615 would turn into -1 and pass the range
        // check.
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
        // Checked while still a double, since converting a double that float cannot hold is
        // undefined.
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
        return Int(j, "m_id", l.m_id) && Int(j, "m_star", l.m_star) && Float(j, "m_percentage", l.m_percentage);
    }
    bool Levels(const json& o, const char* key, std::vector<LevelSaveData>& out)
    {
        const json* a = Array(o, key);
        if (!a)
            return false;
        for (const auto& j : *a)
        {
            // A fresh record for every entry, so a missing key takes the default and not the
            // previous level's value.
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
    // Written straight into one buffer sized for the longest text, so a save of a long career
    // costs one allocation.
    std::size_t size = kLongestRest + kLongestLevel * m_levelSaveData.size();
    for (const auto& g : m_challengeSaveData)
        size += kLongestBlock + kLongestLevel * g.m_list.size();
    std::string out(size, '\0');
    Cursor c{out.data()};
    c.Put("{\"m_levelSaveData\":");
    c.Levels(m_levelSaveData);
    c.Put(",\"m_challengeSaveData\":[");
    for (std::size_t i = 0; i < m_challengeSaveData.size(); ++i)
    {
        const GroupSaveData& g = m_challengeSaveData[i];
        c.Put(i == 0 ? std::string_view("{\"m_list\":") : std::string_view(",{\"m_list\":"));
        c.Levels(g.m_list);
        c.Put(",\"m_id\":");
        c.Int(g.m_id);
        c.Put('}');
    }
    c.Put("],\"m_dailyChallengeCount\":");
    c.Int(m_dailyChallengeCount);
    c.Put(",\"m_bestFireModeScore\":");
    c.Int(m_bestFireModeScore);
    c.Put(",\"m_currentLevel\":");
    c.Int(m_currentLevel);
    c.Put(",\"m_freeHint\":");
    c.Int(m_freeHint);
    c.Put(",\"m_tutOneHandShown\":");
    c.Bool(m_tutOneHandShown);
    c.Put(",\"m_tutTwoHandShown\":");
    c.Bool(m_tutTwoHandShown);
    c.Put('}');
    // Cuts off the unused tail; without this the text would end in null characters after the
    // closing brace.
    out.resize(static_cast<std::size_t>(c.p - out.data()));
    return out;
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string* error)
{
    // The false makes the parser hand back a discarded value on malformed text instead of
    // throwing.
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
        // Set only once the normal levels have been read; if they fail, ok stays false and the
        // rest is skipped.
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
    // All or nothing: one bad value rejects the whole record, and the partly filled one is thrown
    // away. The caller's error text is touched only in this case.
    if (!ok)
    {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    return d;
}

} // namespace game
