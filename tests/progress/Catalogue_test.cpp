// Reading the level catalogue: the game's own file, and broken catalogues turned away with a
// message that says what is wrong.
#include "progress/Catalogue.h"

#include "platform/io/FileSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>

using namespace game;

using nlohmann::json;

namespace
{

// 17 levels (block 0 and the first of block 1), a pool serving bands 0 ... 7, one special block.
json SmallCatalogue()
{
    // The pieces are sized to fit each other: 17 levels are one full block of 16 plus the first
    // level of the next, which is why two block conditions follow. Several refusal cases below
    // reach into this object by index, so changing a count or an order here also changes what
    // those cases break.
    json j;
    for (int i = 0; i < 17; ++i)
        j["levels"].push_back({{"id", i}, {"object", "o" + std::to_string(i)}});
    // Each entry's index, id and band are equal, which the refusal cases rely on. Giving entry 3
    // the band 4 leaves band 3 unserved, and erasing entry 7 leaves nothing above band 6.
    for (int b = 0; b <= 7; ++b)
        j["fireMode"].push_back({{"id", b}, {"object", "f" + std::to_string(b)}, {"endlessDiff", b}});
    // The position in this array is the block number. The empty first object asks nothing and has
    // to be accepted, with its values left at their defaults.
    j["blockConditions"] = json::array({json::object(), {{"name", "second"}, {"star", 10}}});
    j["fireModeCondition"] = {{"star", 5}};
    json g = {{"name", "TREATS"}, {"id", 4}, {"condition", {{"crown", 1}}}};
    // Special levels count their ids from 0 inside the group, and each repeats the group's id 4 in
    // its override.
    for (int i = 0; i < 3; ++i)
        g["levels"].push_back(
            {{"id", i}, {"special", true}, {"blockIDOverride", 4}, {"object", "s" + std::to_string(i)}});
    j["specials"].push_back(g);
    return j;
}

// Goes through JSON text, so the parser is exercised along with the checks. The result is the
// error message, and an empty one means the catalogue was accepted into `out`.
std::string Read(const json& j, Catalogue& out) { return ReadCatalogue(j.dump(), out); }

} // namespace

TEST(Catalogue, ReadsASoundCatalogue)
{
    Catalogue c;
    ASSERT_EQ(Read(SmallCatalogue(), c), "");
    ASSERT_EQ(c.levels.size(), 17u);
    EXPECT_EQ(c.levels[16].object, "o16");
    // The JSON gives normal levels no override, so -1 here is the reader's value for an absent
    // key.
    EXPECT_EQ(c.levels[16].blockIDOverride, -1);
    EXPECT_EQ(c.fireMode[7].endlessDiff, 7);
    ASSERT_EQ(c.blockConditions.size(), 2u);
    EXPECT_EQ(c.blockConditions[1].star, 10);
    EXPECT_EQ(c.blockConditions[1].name, "second");
    EXPECT_EQ(c.fireModeCondition.star, 5);
    ASSERT_EQ(c.specials.size(), 1u);
    EXPECT_EQ(c.specials[0].name, "TREATS");
    EXPECT_EQ(c.specials[0].condition.crown, 1);
    // The key joins the group's id 4, the level's id 2 inside the group and the special flag.
    EXPECT_EQ(c.specials[0].levels[2].Key(), (LevelId{4, 2, true}));
}

TEST(Catalogue, BrokenCataloguesAreRefusedWithAClearMessage)
{
    // Each case makes one change to a sound catalogue, and `message` is a part of the error that
    // must come back, not the whole text.
    struct Case
    {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    } cases[] = {
        {"not an object", [](json& j) { j = json::array(); }, "not a JSON object"},
        {"missing list", [](json& j) { j.erase("specials"); }, "\"specials\" is missing"},
        {"unknown key", [](json& j) { j["level"] = json::array(); }, "unknown key \"level\""},
        {"no levels", [](json& j) { j["levels"] = json::array(); }, "no levels"},
        {"duplicate id", [](json& j) { j["levels"][3]["id"] = 2; }, "levels[3]: id 2 is used twice"},
        {"final level not last", [](json& j) { std::swap(j["levels"][15], j["levels"][16]); }, "must come last"},
        {"id not a number", [](json& j) { j["levels"][0]["id"] = "0"; }, "\"id\" must be a whole number"},
        {"id beyond any catalogue", [](json& j) { j["levels"][0]["id"] = kMaxLevelId + 1; }, "at most 65535"},
        {"no object", [](json& j) { j["levels"][1].erase("object"); }, "\"object\""},
        {"special normal level", [](json& j) { j["levels"][1]["special"] = true; }, "cannot be special"},
        {"negative requirement", [](json& j) { j["blockConditions"][1]["star"] = -3; }, "blockConditions[1]"},
        {"misspelt requirement", [](json& j) { j["fireModeCondition"]["stars"] = 5; }, "unknown key \"stars\""},
        {"band not served", [](json& j) { j["fireMode"][3]["endlessDiff"] = 4; }, "no object serves band 3"},
        {"no late band", [](json& j) { j["fireMode"].erase(7); }, "no object serves the bands above 6"},
        {"pool object without band", [](json& j) { j["fireMode"][0].erase("endlessDiff"); }, "needs its band"},
        {"override differs", [](json& j) { j["specials"][0]["levels"][1]["blockIDOverride"] = 3; },
         "differs from its block's id 4"},
        {"override missing", [](json& j) { j["specials"][0]["levels"][0].erase("blockIDOverride"); },
         "\"blockIDOverride\" -1"},
        {"special id past the end", [](json& j) { j["specials"][0]["levels"][2]["id"] = 5; },
         "ids of a special block run 0 ... 2"},
        {"group without levels", [](json& j) { j["specials"][0]["levels"] = json::array(); }, "needs levels"},
        {"group id twice", [](json& j) { j["specials"].push_back(j["specials"][0]); },
         "special block id 4 is used twice"},
    };
    for (const auto& c : cases)
    {
        // Every case starts from a fresh sound catalogue, so breaks cannot add up and hide one
        // another.
        json j = SmallCatalogue();
        c.breakIt(j);
        Catalogue out;
        // One marker entry stands for the old catalogue. A reader that cleared or filled `out`
        // before finishing its checks would leave a size other than 1.
        out.levels.push_back(LevelEntry{99, -1, false, "kept", -1});
        const std::string error = Read(j, out);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
        EXPECT_EQ(out.levels.size(), 1u) << c.what << ": a refused catalogue must leave the old one";
    }
    // These two failures come before any check of the contents: text cut off in the middle and a
    // file that cannot be opened. The first bypasses Read because a dumped json object is always
    // well formed.
    Catalogue out;
    EXPECT_EQ(ReadCatalogue("{\"levels\": [", out), "catalogue: not valid JSON");
    EXPECT_NE(LoadCatalogueFile("/nonexistent/catalogue.json", out).find("cannot read"), std::string::npos);
}

TEST(Catalogue, TheGamesCatalogueIsSound)
{
    Catalogue c;
    ASSERT_EQ(LoadCatalogueFile(eng::AssetPath(Catalogue::ASSET), c), "");
    ASSERT_EQ(c.levels.size(), 128u);
    // Ids equal positions, so a level's id can serve as its index in the list.
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(c.levels[static_cast<size_t>(i)].id, i);
    // 128 levels in blocks of 16 make 8 blocks, with one condition for each.
    ASSERT_EQ(c.blockConditions.size(), 8u);
    EXPECT_EQ(c.blockConditions[0], LevelBlockUnlock{"GROCERIES"}) << "the first block asks nothing";
    // Starts at 1 because block 0 is open from the start. Each later block must yield a
    // description even for a player whose totals are all at their defaults.
    for (size_t b = 1; b < 8; ++b)
        EXPECT_TRUE(c.blockConditions[b].GetFullDesc(false, PlayerTotals{}).has_value())
            << "block " << b << " asks something";
    EXPECT_GE(c.specials.size(), 3u);
    for (const auto& g : c.specials)
    {
        EXPECT_GE(g.levels.size(), 6u) << g.name;
        EXPECT_LE(g.levels.size(), 10u) << g.name;
    }
}
