/*
 * Turns JSON text into a Catalogue and refuses it at the first broken rule. ReadCatalogue parses
 * the text, checks the outer keys, then hands the parts to one Checker, whose methods share a
 * single error text. Lists of levels go through Entries and Entry, conditions through Condition,
 * numbers through Int; Levels, FireMode and Specials add the rules of their own part. The result
 * grows in a local Catalogue that reaches the caller only at the end. LoadCatalogueFile reads a
 * file and puts its path before a reading error.
 */
#include "progress/Catalogue.h"

#include "platform/io/FileSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <set>

namespace game
{

using nlohmann::json;

namespace
{

constexpr int kTopBand = 6; // every band above it serves the late run

struct Checker
{
    // Empty until the first failure. ReadCatalogue returns this text as its result, so a check
    // that returns false must have set it through Fail, or the failure would pass for success.
    std::string error;

    bool Fail(const std::string& where, const std::string& what)
    {
        // Keeps the first error, since a caller may go on to another check, as Specials does when
        // it looks up two members before testing either.
        if (error.empty())
            error = where + ": " + what;
        return false;
    }

    // Expects an object: key() throws on the elements of a JSON array, so callers test is_object
    // first. An unknown key is an error because a misspelt optional one, say "crwon", would
    // otherwise be skipped and the default kept in silence.
    bool KnownKeys(const json& o, const std::string& where, std::initializer_list<const char*> keys)
    {
        for (auto it = o.begin(); it != o.end(); ++it)
        {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known)
                return Fail(where, "unknown key \"" + it.key() + "\"");
        }
        return true;
    }

    // An absent optional key succeeds and leaves out as it was, so the default of the struct field
    // stands. On failure out is not written either.
    bool Int(const json& o, const std::string& where, const char* key, int& out, bool required, int min,
             int max = INT_MAX)
    {
        auto it = o.find(key);
        if (it == o.end())
            return !required || Fail(where, std::string("\"") + key + "\" is missing");
        // The unsigned test comes before the conversion to long long: 18446744073709551615 would
        // turn into -1 there and pass a minimum of -1. A value such as 3.0 is stored as a
        // floating-point number and is refused too.
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<unsigned long long>() > INT_MAX) ||
            it->get<long long>() < min || it->get<long long>() > max)
            return Fail(where, std::string("\"") + key + "\" must be a whole number of at least " +
                                   std::to_string(min) + (max < INT_MAX ? " and at most " + std::to_string(max) : ""));
        out = it->get<int>();
        return true;
    }

    // The pointer leads into o, so it may be used only while the parsed document lives.
    const json* Member(const json& o, const std::string& where, const char* key, json::value_t type)
    {
        auto it = o.find(key);
        if (it == o.end())
        {
            Fail(where, std::string("\"") + key + "\" is missing");
            return nullptr;
        }
        if (it->type() != type)
        {
            Fail(where,
                 std::string("\"") + key + "\" must be " + (type == json::value_t::array ? "a list" : "an object"));
            return nullptr;
        }
        return &*it;
    }

    bool Entry(const json& j, const std::string& where, LevelEntry& e)
    {
        if (!j.is_object())
            return Fail(where, "a level must be an object");
        if (!KnownKeys(j, where, {"id", "blockIDOverride", "special", "object", "endlessDiff"}))
            return false;
        // The chain stops at the first bad field. The two optional numbers may be -1 here; the
        // stricter rules for them follow in FireMode and Specials.
        if (!Int(j, where, "id", e.id, true, 0, kMaxLevelId) ||
            !Int(j, where, "blockIDOverride", e.blockIDOverride, false, -1) ||
            !Int(j, where, "endlessDiff", e.endlessDiff, false, -1))
            return false;
        if (auto it = j.find("special"); it != j.end())
        {
            if (!it->is_boolean())
                return Fail(where, "\"special\" must be true or false");
            e.special = it->get<bool>();
        }
        auto obj = j.find("object");
        if (obj == j.end() || !obj->is_string() || obj->get<std::string>().empty())
            return Fail(where, "\"object\" must name the level data file");
        e.object = obj->get<std::string>();
        return true;
    }

    // Appends to out and may leave it half filled on failure; ReadCatalogue then drops the whole
    // local Catalogue. An empty list passes, so callers that need levels must find that out
    // themselves.
    bool Entries(const json& list, const std::string& where, std::vector<LevelEntry>& out)
    {
        std::set<int> ids;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const std::string at = where + "[" + std::to_string(i) + "]";
            LevelEntry e;
            if (!Entry(list[i], at, e))
                return false;
            // Ids are unique within one list only: a special block may reuse the ids of normal
            // levels.
            if (!ids.insert(e.id).second)
                return Fail(at, "id " + std::to_string(e.id) + " is used twice");
            out.push_back(std::move(e));
        }
        return true;
    }

    // Each field is optional, so {} is a valid condition and keeps the defaults of
    // LevelBlockUnlock; negative numbers are refused.
    bool Condition(const json& j, const std::string& where, LevelBlockUnlock& c)
    {
        if (!j.is_object())
            return Fail(where, "a condition must be an object");
        if (!KnownKeys(j, where,
                       {"name", "star", "crown", "dailyChallenge", "consecutiveDays", "fireModeScore", "playGames",
                        "cutXPieces"}))
            return false;
        if (auto it = j.find("name"); it != j.end())
        {
            if (!it->is_string())
                return Fail(where, "\"name\" must be a text");
            c.name = it->get<std::string>();
        }
        return Int(j, where, "star", c.star, false, 0) && Int(j, where, "crown", c.crown, false, 0) &&
               Int(j, where, "dailyChallenge", c.dailyChallenge, false, 0) &&
               Int(j, where, "consecutiveDays", c.consecutiveDays, false, 0) &&
               Int(j, where, "fireModeScore", c.fireModeScore, false, 0) &&
               Int(j, where, "playGames", c.playGames, false, 0) && Int(j, where, "cutXPieces", c.cutXPieces, false, 0);
    }

    bool Levels(const json& list, Catalogue& c)
    {
        if (list.empty())
            return Fail("levels", "there are no levels");
        if (!Entries(list, "levels", c.levels))
            return false;
        int highest = -1;
        for (size_t i = 0; i < c.levels.size(); ++i)
        {
            if (c.levels[i].special)
                return Fail("levels[" + std::to_string(i) + "]", "a normal level cannot be special");
            highest = std::max(highest, c.levels[i].id);
        }
        // With ids 0, 1, 5, 3 the highest is 5 but the last is 3, so the list is refused. Gaps
        // between ids are allowed.
        if (c.levels.back().id != highest)
            return Fail("levels", "the final level (id " + std::to_string(highest) + ") must come last");
        return true;
    }

    bool FireMode(const json& list, Catalogue& c)
    {
        if (!Entries(list, "fireMode", c.fireMode))
            return false;
        std::set<int> bands;
        for (size_t i = 0; i < c.fireMode.size(); ++i)
        {
            const int band = c.fireMode[i].endlessDiff;
            if (band < 0)
                return Fail("fireMode[" + std::to_string(i) + "]",
                            "a Fire-mode object needs its band (\"endlessDiff\" 0 or more)");
            // Bands above 6 share slot 7: objects with bands 7, 9 and 12 all count as 7, and one
            // of them is enough to fill it.
            bands.insert(std::min(band, kTopBand + 1));
        }
        // Slots 0 to 7 must all be filled. The lowest gap is the one reported, so an empty list
        // fails at band 0.
        for (int b = 0; b <= kTopBand + 1; ++b)
            if (!bands.count(b))
                return Fail("fireMode", b <= kTopBand ? "no object serves band " + std::to_string(b)
                                                      : "no object serves the bands above " + std::to_string(kTopBand));
        return true;
    }

    bool Specials(const json& list, Catalogue& c)
    {
        std::set<int> groupIds;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const std::string at = "specials[" + std::to_string(i) + "]";
            const json& j = list[i];
            if (!j.is_object())
                return Fail(at, "a special block must be an object");
            if (!KnownKeys(j, at, {"name", "id", "condition", "levels"}))
                return false;
            ChallengeGroup g;
            auto name = j.find("name");
            if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
                return Fail(at, "\"name\" must be the block's title");
            g.name = name->get<std::string>();
            if (!Int(j, at, "id", g.id, true, 0, kMaxLevelId))
                return false;
            if (!groupIds.insert(g.id).second)
                return Fail(at, "special block id " + std::to_string(g.id) + " is used twice");
            const json* cond = Member(j, at, "condition", json::value_t::object);
            const json* levels = Member(j, at, "levels", json::value_t::array);
            if (!cond || !levels || !Condition(*cond, at + ".condition", g.condition) ||
                !Entries(*levels, at + ".levels", g.levels))
                return false;
            if (g.levels.empty())
                return Fail(at, "a special block needs levels");
            for (size_t k = 0; k < g.levels.size(); ++k)
            {
                const LevelEntry& e = g.levels[k];
                const std::string lat = at + ".levels[" + std::to_string(k) + "]";
                if (!e.special)
                    return Fail(lat, "a level of a special block must be special");
                if (e.blockIDOverride != g.id)
                    return Fail(lat, "\"blockIDOverride\" " + std::to_string(e.blockIDOverride) +
                                         " differs from its block's id " + std::to_string(g.id));
                // Entries has made the ids unique and Entry has kept them at 0 or more, so this
                // upper bound leaves exactly 0 to n-1, in whatever order: of three levels, 0, 2, 1
                // pass while 0, 1, 3 fail.
                if (e.id >= static_cast<int>(g.levels.size()))
                    return Fail(lat, "ids of a special block run 0 ... " + std::to_string(g.levels.size() - 1) +
                                         ", not " + std::to_string(e.id));
            }
            c.specials.push_back(std::move(g));
        }
        return true;
    }
};

} // namespace

std::string ReadCatalogue(std::string_view text, Catalogue& out)
{
    // The false turns parse exceptions off; bad text yields a discarded value instead.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded())
        return "catalogue: not valid JSON";
    Checker ck;
    if (!j.is_object())
        return "catalogue: not a JSON object";
    Catalogue c;
    if (!ck.KnownKeys(j, "catalogue", {"levels", "fireMode", "blockConditions", "fireModeCondition", "specials"}))
        return ck.error;
    const json* levels = ck.Member(j, "catalogue", "levels", json::value_t::array);
    // Each lookup runs only if the one before it succeeded, so a non-null specials proves that all
    // five members were found.
    const json* fire = levels ? ck.Member(j, "catalogue", "fireMode", json::value_t::array) : nullptr;
    const json* conds = fire ? ck.Member(j, "catalogue", "blockConditions", json::value_t::array) : nullptr;
    const json* fireCond = conds ? ck.Member(j, "catalogue", "fireModeCondition", json::value_t::object) : nullptr;
    const json* specials = fireCond ? ck.Member(j, "catalogue", "specials", json::value_t::array) : nullptr;
    if (!specials || !ck.Levels(*levels, c) || !ck.FireMode(*fire, c))
        return ck.error;
    for (size_t i = 0; i < conds->size(); ++i)
    {
        LevelBlockUnlock u;
        if (!ck.Condition((*conds)[i], "blockConditions[" + std::to_string(i) + "]", u))
            return ck.error;
        c.blockConditions.push_back(std::move(u));
    }
    if (!ck.Condition(*fireCond, "fireModeCondition", c.fireModeCondition) || !ck.Specials(*specials, c))
        return ck.error;
    out = std::move(c);
    return {};
}

std::string LoadCatalogueFile(const std::string& path, Catalogue& out)
{
    std::string text;
    if (eng::IoResult r = eng::ReadText(path, text); !r)
        return "cannot read the level catalogue: " + r.error;
    std::string error = ReadCatalogue(text, out);
    return error.empty() ? error : path + ": " + error;
}

} // namespace game
