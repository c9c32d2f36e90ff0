// The save record's JSON body: exact form written, tolerant of missing keys, strict about
// bodies that are not the record.
#include "progress/SaveData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace game;

TEST(SaveData, WritesEveryKeyInOrderCompactAndReadsItBack)
{
    SaveData d;
    d.m_levelSaveData = {{0, 3, 49.5f, false}, {1, 0, 0.0f, false}};
    // The level is marked as new here, and the expected text below has no key for that mark.
    d.m_challengeSaveData = {GroupSaveData{{{0, 2, 48.25f, true}}, 2}};
    d.m_dailyChallengeCount = 1;
    d.m_bestFireModeScore = 17;
    d.m_currentLevel = 1;
    d.m_freeHint = 2;
    d.m_tutOneHandShown = true;
    // Compared as exact text, so key order, the missing spaces and the ".0" of a whole percentage
    // are all part of the format. Inside a group m_list comes before m_id.
    EXPECT_EQ(
        d.ToJson(),
        R"({"m_levelSaveData":[{"m_id":0,"m_star":3,"m_percentage":49.5},{"m_id":1,"m_star":0,"m_percentage":0.0}],)"
        R"("m_challengeSaveData":[{"m_list":[{"m_id":0,"m_star":2,"m_percentage":48.25}],"m_id":2}],)"
        R"("m_dailyChallengeCount":1,"m_bestFireModeScore":17,"m_currentLevel":1,"m_freeHint":2,)"
        R"("m_tutOneHandShown":true,"m_tutTwoHandShown":false})");

    auto back = SaveData::FromJson(d.ToJson());
    ASSERT_TRUE(back.has_value());
    d.m_challengeSaveData[0].m_list[0].m_new = false; // the new mark is not kept
    EXPECT_EQ(*back, d);

    // 49.7 has no exact float. Widened to double it would print as 49.70000076..., so the writer
    // has to use the shortest digits that give the same float. The closing brace in the search
    // below makes sure that no digits follow.
    d.m_levelSaveData[1].m_percentage = 49.7f;
    EXPECT_NE(d.ToJson().find("\"m_percentage\":49.7}"), std::string::npos) << d.ToJson();
    EXPECT_EQ(SaveData::FromJson(d.ToJson())->m_levelSaveData[1].m_percentage, 49.7f) << "floats read back exactly";
}

TEST(SaveData, MissingKeysKeepTheirDefaults)
{
    // Keys are missing at each depth: most of the record's own, the stars and percentage of a
    // level, and the id of a group.
    auto d = SaveData::FromJson(
        R"({"m_bestFireModeScore":7,"m_levelSaveData":[{"m_id":4}],"m_challengeSaveData":[{"m_list":[]}]})");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->m_bestFireModeScore, 7);
    EXPECT_EQ(d->m_currentLevel, -1);
    EXPECT_EQ(d->m_freeHint, 0);
    EXPECT_FALSE(d->m_tutTwoHandShown);
    ASSERT_EQ(d->m_levelSaveData.size(), 1u);
    EXPECT_EQ(d->m_levelSaveData[0], (LevelSaveData{4, 0, 0.0f, false}));
    ASSERT_EQ(d->m_challengeSaveData.size(), 1u);
    EXPECT_EQ(d->m_challengeSaveData[0].m_id, -1);

    // An empty object is a valid record made of defaults, unlike the empty text and the empty
    // array, which the next test expects to be refused.
    EXPECT_EQ(SaveData::FromJson("{}"), SaveData{});
}

TEST(SaveData, BodiesThatAreNotTheRecordAreRefused)
{
    // A missing key is accepted, but a key with the wrong kind of value refuses the whole body, at
    // whatever depth it sits. Numbers must be whole and fit an int: 99999999999 is above
    // 2147483647, and 18446744073709551615 does not even fit a signed 64-bit integer, where it
    // could wrap to -1. A bool must be true or false, not 1.
    const char* bodies[] = {
        "",
        "{",
        "[]",
        "42",
        R"("m_levelSaveData")",
        R"({"m_levelSaveData":"none"})",
        R"({"m_levelSaveData":[5]})",
        R"({"m_levelSaveData":[{"m_id":"3"}]})",
        R"({"m_levelSaveData":[{"m_id":1,"m_percentage":"half"}]})",
        R"({"m_challengeSaveData":[{"m_list":{}}]})",
        R"({"m_challengeSaveData":[7]})",
        R"({"m_freeHint":2.5})",
        R"({"m_currentLevel":99999999999})",
        R"({"m_bestFireModeScore":18446744073709551615})",
        R"({"m_tutOneHandShown":1})",
    };
    for (const char* b : bodies)
    {
        // Declared inside the loop so that a message left by an earlier body cannot satisfy the
        // check for this one.
        std::string why;
        EXPECT_EQ(SaveData::FromJson(b, &why), std::nullopt) << b;
        EXPECT_FALSE(why.empty()) << b;
    }
}

TEST(SaveData, QueriesOnAnEmptyRecord)
{
    SaveData d;
    // With no records the last normal level is 0, so the first level counts as reached; a group
    // without levels answers -1 instead, whether it is absent or present with an empty list.
    EXPECT_EQ(d.GetLastLevelID(), 0);
    EXPECT_EQ(d.GetLastLevelIDInGroup(3), -1);
    d.m_challengeSaveData.push_back(GroupSaveData{{}, 3});
    EXPECT_EQ(d.GetLastLevelIDInGroup(3), -1);

    d.m_levelSaveData = {{0, 1, 45, false}, {5, 0, 0, false}, {2, 3, 50, false}};
    EXPECT_EQ(d.GetLastLevelID(), 5) << "the highest id, not the last added";
    // The current level starts at -1, meaning not chosen. This call settles it on the last level,
    // 5, and stores that, which is why adding level 6 below no longer moves it.
    EXPECT_EQ(d.GetCurrentLevel(), 5);
    d.m_levelSaveData.push_back({6, 0, 0, false});
    EXPECT_EQ(d.GetCurrentLevel(), 5) << "once set, the current level stays";

    // Group 8 does not exist yet. The call creates it together with the level after the given one,
    // 0 + 1 = 1.
    LevelSaveData& next = d.GetOrCreateSpecialNextLevelSaveData(LevelId{8, 0, true});
    EXPECT_EQ(next.m_id, 1);
    EXPECT_EQ(d.GetLastLevelIDInGroup(8), 1);
}

namespace
{
// The record as the json library writes it from a document (how saves were written before):
// the writer must give the same text, so files stay the same whichever build wrote them.
std::string DocumentJson(const SaveData& d)
{
    using nlohmann::ordered_json;
    // The json library holds numbers as double, so a float passed directly would print the long
    // digits of its widened value. Printing the float in its shortest form first and reading that
    // text back as a double gives the double nearest to 49.7, which prints as 49.7 again.
    auto level = [](const LevelSaveData& l)
    {
        char buf[32];
        double shortest = 0;
        // to_chars writes no terminating zero; its end pointer marks where from_chars has to stop.
        std::from_chars(buf, std::to_chars(buf, buf + sizeof buf, l.m_percentage).ptr, shortest);
        return ordered_json{{"m_id", l.m_id}, {"m_star", l.m_star}, {"m_percentage", shortest}};
    };
    ordered_json levels = ordered_json::array();
    for (const auto& l : d.m_levelSaveData)
        levels.push_back(level(l));
    ordered_json groups = ordered_json::array();
    for (const auto& g : d.m_challengeSaveData)
    {
        ordered_json list = ordered_json::array();
        for (const auto& l : g.m_list)
            list.push_back(level(l));
        groups.push_back(ordered_json{{"m_list", std::move(list)}, {"m_id", g.m_id}});
    }
    // ordered_json keeps the order in which keys are added, where the plain json type would sort
    // them by name. These assignments therefore have to follow the order that ToJson writes.
    ordered_json j;
    j["m_levelSaveData"] = std::move(levels);
    j["m_challengeSaveData"] = std::move(groups);
    j["m_dailyChallengeCount"] = d.m_dailyChallengeCount;
    j["m_bestFireModeScore"] = d.m_bestFireModeScore;
    j["m_currentLevel"] = d.m_currentLevel;
    j["m_freeHint"] = d.m_freeHint;
    j["m_tutOneHandShown"] = d.m_tutOneHandShown;
    j["m_tutTwoHandShown"] = d.m_tutTwoHandShown;
    return j.dump();
}

// Gives value i to the level with id i, so a result can be found again by its index. The stars run
// through 0 to 3 to vary the rest of the record.
SaveData WithPercentages(const std::vector<float>& values)
{
    SaveData d;
    for (std::size_t i = 0; i < values.size(); ++i)
        d.m_levelSaveData.push_back(LevelSaveData{static_cast<int>(i), static_cast<int>(i % 4), values[i], false});
    return d;
}
} // namespace

TEST(SaveData, WritesWhatTheDocumentWriterWroteAndReadsItBack)
{
    SaveData full;
    // The percentages climb in tenths from 45.0 to about 49.9 and then start again; most of them
    // have no exact float, which puts the digit output to work.
    for (int i = 0; i < 128; ++i)
        full.m_levelSaveData.push_back(LevelSaveData{i, i % 4, 45.0f + static_cast<float>(i % 50) * 0.1f, false});
    for (int g = 0; g < 3; ++g)
        full.m_challengeSaveData.push_back(GroupSaveData{{{0, 2, 48.5f, false}, {1, 3, 49.95f, false}}, g});
    full.m_dailyChallengeCount = 12;
    full.m_bestFireModeScore = 57;
    full.m_currentLevel = 127;
    full.m_freeHint = 3;
    full.m_tutOneHandShown = full.m_tutTwoHandShown = true;

    SaveData extremes;
    // Ids like these are accepted by the parser. Dropping the ones no catalogue can hold is done
    // when the store loads the record, so here they must come back unchanged.
    extremes.m_levelSaveData = {{std::numeric_limits<int>::min(), 0, 0.0f, false},
                                {std::numeric_limits<int>::max(), 3, 100.0f, false}};
    extremes.m_challengeSaveData = {GroupSaveData{{}, 0}, GroupSaveData{{{5, 1, -0.0f, false}}, -7}};
    extremes.m_dailyChallengeCount = std::numeric_limits<int>::max();
    extremes.m_bestFireModeScore = std::numeric_limits<int>::min();

    // The last row puts very small and very large values next to ordinary ones, because a number
    // may be written with plain digits or with an exponent and the two writers must choose alike
    // for each. It includes the smallest positive float and 16777216, above which floats no longer
    // hold every whole number.
    const struct
    {
        const char* name;
        SaveData record;
    } cases[] = {
        {"empty", SaveData{}},
        {"full career", full},
        {"extreme numbers", extremes},
        {"game percentages",
         WithPercentages({45.05f, 49.5f, 48.0f, 49.7f, 45.0f, 0.1f, 33.333332f, 99.99f, 50.0f, 1.0f / 3.0f})},
        {"fixed and scientific layouts",
         WithPercentages({1e-4f, 1.5e-5f, 0.00012345f, 1e15f, 1e16f, 123456789012345.0f, 1.25e20f, 3e-30f, 1e30f,
                          std::numeric_limits<float>::denorm_min(), 16777216.0f, -45.05f, -1e14f, -1.2345678e-30f})},
    };
    for (const auto& c : cases)
    {
        const std::string json = c.record.ToJson();
        // Equal text alone would not show that the reader takes it, and a good round trip alone
        // would not show that the format stayed the same, so both are checked.
        EXPECT_EQ(json, DocumentJson(c.record)) << c.name;
        EXPECT_EQ(SaveData::FromJson(json), c.record) << c.name;
    }
}

TEST(SaveData, EveryFloatReadsBackExactlyAndAsTheDocumentWriterWroteIt)
{
    // Every hundredth of a percent a level can score gives the same text as before.
    std::vector<float> scores;
    // 0.00 to 100.00 in 10001 steps; 4970, for example, gives 49.7f. Dividing a whole number keeps
    // rounding errors from adding up as they would with repeated steps of 0.01.
    for (int i = 0; i <= 10000; ++i)
        scores.push_back(static_cast<float>(i) / 100.0f);
    EXPECT_EQ(WithPercentages(scores).ToJson(), DocumentJson(WithPercentages(scores)));

    // Random bit patterns across the whole range the reader takes read back to the same bits,
    // and to what the document writer's text reads back to (whose digits are sometimes longer
    // than needed: -4.9582055000000004e+19).
    std::vector<float> values;
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(7);
    while (values.size() < 30000)
    {
        // Using the bits directly covers all magnitudes, where a uniform range would yield almost
        // no tiny values. The cast is needed because the generator's result type may be wider than
        // 32 bits, and bit_cast requires equal sizes.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Values that are not finite or are larger than 1e30 in size are written as zero, as the
        // last test shows, so they could not read back to themselves.
        if (std::isfinite(f) && std::fabs(f) <= 1e30f)
            values.push_back(f);
    }
    const SaveData d = WithPercentages(values);
    const auto back = SaveData::FromJson(d.ToJson());
    const auto before = SaveData::FromJson(DocumentJson(d));
    ASSERT_TRUE(back.has_value());
    ASSERT_TRUE(before.has_value());
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // Compares bits because == treats 0.0 and -0.0 as equal. ASSERT stops at the first bad
        // value instead of reporting thousands.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back->m_levelSaveData[i].m_percentage),
                  std::bit_cast<std::uint32_t>(values[i]))
            << values[i] << " in " << WithPercentages({values[i]}).ToJson();
        ASSERT_EQ(back->m_levelSaveData[i], before->m_levelSaveData[i]) << values[i];
    }
}

TEST(SaveData, APercentageTheReaderWouldRefuseIsWrittenAsZero)
{
    // Such a value would make the whole record unreadable, and with it every other result.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(), -2e30f})
    {
        // The good level in front shows that one bad value costs only itself. The largest float
        // and -2e30 are finite but beyond the limit of 1e30, which applies to both signs; NaN and
        // the infinities have no form in JSON at all.
        const SaveData d = WithPercentages({49.5f, bad});
        const auto back = SaveData::FromJson(d.ToJson());
        ASSERT_TRUE(back.has_value()) << bad << ": " << d.ToJson();
        EXPECT_EQ(back->m_levelSaveData[0].m_percentage, 49.5f);
        EXPECT_EQ(back->m_levelSaveData[1].m_percentage, 0.0f) << bad;
    }
}
