// The save record's JSON body: exact form written, tolerant of missing keys, strict about
// bodies that are not the record.
#include "progress/SaveData.h"

#include <gtest/gtest.h>

using namespace game;

TEST(SaveData, WritesEveryKeyInOrderCompactAndReadsItBack)
{
    SaveData d;
    d.m_levelSaveData = {{0, 3, 49.5f, false}, {1, 0, 0.0f, false}};
    d.m_challengeSaveData = {GroupSaveData{{{0, 2, 48.25f, true}}, 2}};
    d.m_dailyChallengeCount = 1;
    d.m_bestFireModeScore = 17;
    d.m_currentLevel = 1;
    d.m_freeHint = 2;
    d.m_tutOneHandShown = true;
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

    d.m_levelSaveData[1].m_percentage = 49.7f;
    EXPECT_NE(d.ToJson().find("\"m_percentage\":49.7}"), std::string::npos) << d.ToJson();
    EXPECT_EQ(SaveData::FromJson(d.ToJson())->m_levelSaveData[1].m_percentage, 49.7f) << "floats read back exactly";
}

TEST(SaveData, MissingKeysKeepTheirDefaults)
{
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

    EXPECT_EQ(SaveData::FromJson("{}"), SaveData{});
}

TEST(SaveData, BodiesThatAreNotTheRecordAreRefused)
{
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
        std::string why;
        EXPECT_EQ(SaveData::FromJson(b, &why), std::nullopt) << b;
        EXPECT_FALSE(why.empty()) << b;
    }
}

TEST(SaveData, QueriesOnAnEmptyRecord)
{
    SaveData d;
    EXPECT_EQ(d.GetLastLevelID(), 0);
    EXPECT_EQ(d.GetLastLevelIDInGroup(3), -1);
    d.m_challengeSaveData.push_back(GroupSaveData{{}, 3});
    EXPECT_EQ(d.GetLastLevelIDInGroup(3), -1);

    d.m_levelSaveData = {{0, 1, 45, false}, {5, 0, 0, false}, {2, 3, 50, false}};
    EXPECT_EQ(d.GetLastLevelID(), 5) << "the highest id, not the last added";
    EXPECT_EQ(d.GetCurrentLevel(), 5);
    d.m_levelSaveData.push_back({6, 0, 0, false});
    EXPECT_EQ(d.GetCurrentLevel(), 5) << "once set, the current level stays";

    LevelSaveData& next = d.GetOrCreateSpecialNextLevelSaveData(LevelId{8, 0, true});
    EXPECT_EQ(next.m_id, 1);
    EXPECT_EQ(d.GetLastLevelIDInGroup(8), 1);
}
