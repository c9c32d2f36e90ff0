// The progress store: what it keeps, what it saves and when, its totals, the leaderboard bests
// and the steps of its first frame.
#include "ProgressFixture.h"

#include "platform/io/FileFaults.h"

using Call = Leaderboards::Call;
using Kind = Leaderboards::CallKind;

namespace
{
// Adds no set-up of its own. The store is created by the first ProgressStore::Get() in a test, so
// a test that needs a given save file or setting has to write it before that call.
class StoreTest : public ProgressTest
{
};
} // namespace

TEST_F(StoreTest, FreshInstallSavesANewRecordAndOpensLevelZero)
{
    // Creating the store is what writes the file, so the folder is checked before the first Get().
    ASSERT_FALSE(eng::Exists(SavePath()));
    ProgressStore& s = ProgressStore::Get();
    EXPECT_TRUE(eng::Exists(SavePath())) << "a new record is saved at once";
    EXPECT_EQ(OnDisk(), SaveData{});
    EXPECT_EQ(s.GetLastLevel(), 0);
    EXPECT_TRUE(s.IsLevelUnlocked(Normal(0)));
    EXPECT_FALSE(s.IsLevelUnlocked(Normal(1)));
    EXPECT_FALSE(s.IsFirstLevelFinished());
    EXPECT_FALSE(s.IsFireModeUnlocked());

    EXPECT_EQ(s.GetStarForListItem(Normal(0)), 0);
    ASSERT_EQ(OnDisk().m_levelSaveData.size(), 1u) << "asking for the stars recorded level 0";
    // GetStar, the call made for a level object, does set the current level when it creates a
    // record; the list call must not.
    EXPECT_EQ(s.m_data.m_currentLevel, -1) << "the list does not choose a level";
}

TEST_F(StoreTest, UnreadableOrForeignSaveFilesGiveANewRecord)
{
    // This text decrypts and is valid JSON, but a string stands where the level array belongs, so
    // it gets past decryption and is refused when the record is parsed. "abc" fails before that.
    const std::string foreign =
        *game::SaveFile::Encrypt(R"({"m_levelSaveData":"all of them"})", game::SaveFile::Password());
    for (const std::string& text : {std::string("abc"), foreign})
    {
        // Drops the store of the previous pass. Without it Get() would hand back the record
        // already in memory and never read the text written next.
        eng::SceneManager::Get().Reset();
        WriteSaveFile(text);
        ProgressStore& s = ProgressStore::Get();
        EXPECT_EQ(s.m_data, SaveData{}) << text;
        EXPECT_EQ(OnDisk(), SaveData{}) << "the new record replaced the file";
    }
}

TEST_F(StoreTest, NormalLevelsKeepTheirBestSpecialLevelsTakeTheLatest)
{
    // Stars and percentage of a normal level are kept apart: 1 star at 47.0 and then 2 stars at
    // 45.5 leave 2 and 47.0, a pair that no single run scored. A special level is replaced whole,
    // so 3 at 49.9 followed by 1 at 45.2 leaves 1 and 45.2.
    struct Case
    {
        const char* what;
        LevelId key;
        int star1;
        float pct1;
        int star2;
        float pct2;
        int star;
        float pct;
    } cases[] = {
        {"crown then one star", Normal(0), 3, 49.7f, 1, 46.0f, 3, 49.7f},
        {"stars and percentage apart", Normal(1), 1, 47.0f, 2, 45.5f, 2, 47.0f},
        {"special overwritten", Special(2, 0), 3, 49.9f, 1, 45.2f, 1, 45.2f},
    };
    for (const auto& c : cases)
    {
        // The same store serves all the cases, so each case needs a level key of its own.
        ProgressStore& s = ProgressStore::Get();
        s.AddLevel(c.key, c.star1, c.pct1);
        s.AddLevel(c.key, c.star2, c.pct2);
        // Checks the record in memory and the one read back from disk, which shows that AddLevel
        // also saves. Special ids repeat from block to block and need the block for the lookup;
        // normal ids do not.
        for (const SaveData& d : {s.m_data, OnDisk()})
        {
            const LevelSaveData* l =
                c.key.special ? d.GetLevelInGroup(c.key.block, c.key.id) : d.GetLevelByID(c.key.id);
            ASSERT_NE(l, nullptr) << c.what;
            EXPECT_EQ(l->m_star, c.star) << c.what;
            EXPECT_FLOAT_EQ(l->m_percentage, c.pct) << c.what;
        }
    }
}

TEST_F(StoreTest, GetStarCreatesTheMissingRecordOfAnOpenLevel)
{
    ProgressStore& s = ProgressStore::Get();
    // Recording level 3 alone makes it the last level, so level 1 is open although it has no
    // record yet, which is the state the calls below need.
    s.AddNormalLevel(3, 2, 48.0f);
    ASSERT_EQ(s.GetLastLevel(), 3);

    EXPECT_EQ(s.GetStar(Normal(3)), 2);
    EXPECT_EQ(s.GetStar(Normal(4)), 0) << "not open";
    EXPECT_EQ(s.GetStar(Special(1, 0)), 0);
    // Still the single record of level 3: asking about level 4, which is not open, added nothing.
    EXPECT_EQ(s.m_data.m_levelSaveData.size(), 1u);
    EXPECT_TRUE(s.m_data.m_challengeSaveData.empty()) << "special stars never create records";

    EXPECT_EQ(s.GetStar(Normal(1)), 0);
    ASSERT_NE(OnDisk().GetLevelByID(1), nullptr);
    EXPECT_EQ(s.m_data.m_currentLevel, 1) << "a level object's first record makes it current";
}

TEST_F(StoreTest, TotalsCountTwoStarsAndACrownPerNormalLevel)
{
    ProgressStore& s = ProgressStore::Get();
    // Three stars count as two stars and a crown. The normal levels give 2 + 2 + 1 + 0 = 5 stars
    // and one crown; the special levels' 3 and 2 add to neither total.
    s.AddNormalLevel(0, 3, 49.8f);
    s.AddNormalLevel(1, 2, 48.0f);
    s.AddNormalLevel(2, 1, 45.0f);
    s.AddNormalLevel(3, 0, 0.0f);
    s.AddLevel(Special(0, 0), 3, 50.0f);
    s.AddLevel(Special(0, 1), 2, 48.0f);
    EXPECT_EQ(s.GetTotalStar(), 5);
    EXPECT_EQ(s.GetTotalKing(), 1);
}

TEST_F(StoreTest, LevelIdsNoCatalogueCanHoldAreDroppedOnLoad)
{
    // Ids 0, 1 and 2 survive; 2147483647, -7 and kMaxLevelId + 1 go. What is left gives 2 + 2 + 0
    // = 4 stars and the one crown of level 0.
    SaveData d;
    d.m_levelSaveData = {{0, 3, 49.8f, false}, {1, 2, 48, false}, {2147483647, 3, 50, false},
                         {-7, 2, 48, false},   {2, 0, 0, false},  {kMaxLevelId + 1, 1, 45, false}};
    d.m_challengeSaveData = {{{{0, 1, 45, false}, {2147483647, 0, 0, false}}, 4}, {{{0, 3, 50, false}}, 2147483647}};
    d.m_currentLevel = 2147483647;
    game::SaveFile::Save(d.ToJson());

    ProgressStore& s = ProgressStore::Get();
    EXPECT_EQ(s.GetLastLevel(), 2);
    // Had id 2147483647 been kept as the last level, this sum would overflow int.
    EXPECT_EQ(s.GetLastLevel() + 1, 3) << "the caption's level";
    EXPECT_EQ(s.GetTotalStar(), 4);
    EXPECT_EQ(s.GetTotalKing(), 1);
    EXPECT_EQ(s.m_data.m_currentLevel, -1);
    EXPECT_EQ(s.m_data.m_levelSaveData.size(), 3u);
    ASSERT_EQ(s.m_data.m_challengeSaveData.size(), 1u);
    // Block 4 loses its one bad level and keeps level 0. The other block goes entirely because its
    // own id is out of range, although the level in it is fine.
    EXPECT_EQ(s.m_data.m_challengeSaveData[0].m_list.size(), 1u);
    EXPECT_EQ(s.GetLastSpecialLevel(4), 0);
    EXPECT_TRUE(s.NextLevel(nullptr));
    EXPECT_EQ(s.GetLastLevel(), 3);
}

TEST_F(StoreTest, NextLevelStopsAtTheEndOfABlock)
{
    ProgressStore& s = ProgressStore::Get();
    s.AddNormalLevel(14, 1, 45.0f);
    EXPECT_TRUE(s.NextLevel(nullptr));
    EXPECT_EQ(OnDisk().GetLastLevelID(), 15);
    s.AddLevel(Normal(15), 2, 48.0f);
    // Level 15 is won with two stars and still opens nothing, while the step from 14 to 15 above
    // went through: the end of the block stops it, not the score.
    EXPECT_FALSE(s.NextLevel(Normal(15)));
    EXPECT_EQ(s.GetLastLevel(), 15);
    EXPECT_FALSE(s.IsBlockUnlocked(1, false));
}

TEST_F(StoreTest, FireModeScoreIsKeptWhenItIsAtLeastTheBest)
{
    // A score equal to the best is saved again (7 then 7); a lower one neither changes the best
    // nor writes the file (7 then 5).
    struct Case
    {
        int best, score, after;
        bool saves;
    } cases[] = {{-1, 0, 0, true}, {7, 5, 7, false}, {7, 7, 7, true}, {7, 12, 12, true}};
    for (const auto& c : cases)
    {
        ProgressStore& s = ProgressStore::Get();
        // Set directly in the record, which does not save, so the count taken next measures
        // SetFireModeScore alone.
        s.m_data.m_bestFireModeScore = c.best;
        const int saves = s.saveCount();
        s.SetFireModeScore(c.score);
        EXPECT_EQ(s.GetBestFireModeScore(), c.after) << c.best << " then " << c.score;
        EXPECT_EQ(s.saveCount() > saves, c.saves) << c.best << " then " << c.score;
    }
    EXPECT_TRUE(ProgressStore::Get().IsFireModeUnlocked());
}

TEST_F(StoreTest, LeaderboardBestsRiseAndTheBestIsAlwaysSubmitted)
{
    ProgressStore& s = ProgressStore::Get();
    // The board's identifier is also the settings key under which its best is stored.
    const std::string stars = ProgressStore::LEADERBOARD_IDS[0];
    s.SubmitLeaderboard(LeaderboardId::TOP_STAR, 12);
    s.SubmitLeaderboard(LeaderboardId::TOP_STAR, 9);
    // The second call passes 9 but sends 12: what goes out is the stored best, not the argument.
    EXPECT_EQ(Leaderboards::Calls(), (std::vector<Call>{{Kind::Submit, stars, 12}, {Kind::Submit, stars, 12}}));
    EXPECT_EQ(eng::Settings::Get().GetInt(stars, 0), 12);

    // A Fire run sends the best Fire score, also after a run below it.
    const std::string fire = ProgressStore::LEADERBOARD_IDS[2];
    Leaderboards::ClearCalls();
    s.FireRunEnded(30);
    s.FireRunEnded(8);
    EXPECT_EQ(Leaderboards::Calls(), (std::vector<Call>{{Kind::Submit, fire, 30}, {Kind::Submit, fire, 30}}));
    EXPECT_EQ(s.GetBestFireModeScore(), 30);

    Leaderboards::ClearCalls();
    s.SubmitLeaderboard(LeaderboardId::TOP_04, 3); // no identifier: nothing to submit
    s.SubmitLeaderboard(static_cast<LeaderboardId>(42), 3);
    EXPECT_TRUE(Leaderboards::Calls().empty());
}

TEST_F(StoreTest, FirstFrameCountsLaunchesSignsInFromTheSecondAndSubmitsTheBests)
{
    SaveData d;
    d.m_bestFireModeScore = 23;
    game::SaveFile::Save(d.ToJson());
    // The three bests come from different places: the first board has nothing stored and sends 0,
    // the second sends this 4, and the Fire board sends the 23 of the save record.
    eng::Settings::Get().SetInt(ProgressStore::LEADERBOARD_IDS[1], 4);
    const std::string ids[] = {ProgressStore::LEADERBOARD_IDS[0], ProgressStore::LEADERBOARD_IDS[1],
                               ProgressStore::LEADERBOARD_IDS[2]};

    ProgressStore::Get();
    EXPECT_TRUE(Leaderboards::Calls().empty()) << "nothing before the first frame";
    Frame();
    // Comparing the whole list also fixes the order, and shows that the first launch makes no
    // sign-in call.
    EXPECT_EQ(Leaderboards::Calls(), (std::vector<Call>{{Kind::SetDefaultForUI, ids[0], 0},
                                                        {Kind::Submit, ids[0], 0},
                                                        {Kind::Submit, ids[1], 4},
                                                        {Kind::Submit, ids[2], 23}}));
    EXPECT_EQ(eng::Settings::Get().GetInt(ProgressStore::RUN_APP, 0), 1);

    Leaderboards::ClearCalls();
    Relaunch();
    Frame();
    // Stops the test here if there are too few calls, since the next line indexes the second one.
    ASSERT_GE(Leaderboards::Calls().size(), 2u);
    EXPECT_EQ(Leaderboards::Calls()[1], (Call{Kind::SignInSilently, {}, 0}));
    // The launch count lives in the settings, which Relaunch() leaves alone, so it goes on from 1
    // to 2.
    EXPECT_EQ(ProgressStore::Get().m_nRunApp, 2);
    Leaderboards::ClearCalls();
    Frame();
    EXPECT_TRUE(Leaderboards::Calls().empty()) << "once per creation";
}

TEST_F(StoreTest, FirstFrameOpensTheLevelAfterAWonLastLevel)
{
    // Two stars on level 4 open level 5; no star leaves 4 as the last. Level 15 ends its block, so
    // even three stars open nothing.
    struct Case
    {
        int last, star, lastAfter;
    } cases[] = {{4, 2, 5}, {4, 0, 4}, {15, 3, 15}};
    for (const auto& c : cases)
    {
        SaveData d;
        // The lower levels all get one star, so the result depends on the last level's stars
        // alone.
        for (int i = 0; i <= c.last; ++i)
            d.m_levelSaveData.push_back(LevelSaveData{i, i == c.last ? c.star : 1, 45.0f, false});
        eng::SceneManager::Get().Reset();
        game::SaveFile::Save(d.ToJson());
        // This step runs with no store in the world. The store is created after it, so its first
        // frame is the second Frame() call.
        Frame();
        ProgressStore::Get();
        Frame();
        EXPECT_EQ(ProgressStore::Get().GetLastLevel(), c.lastAfter) << "last " << c.last << " with " << c.star;
        EXPECT_EQ(OnDisk().GetLastLevelID(), c.lastAfter);
    }
}

TEST_F(StoreTest, NewMarksOfSpecialLevelsLastOnlyForTheRun)
{
    ProgressStore& s = ProgressStore::Get();
    s.UnlockSpecialBlock(3);
    s.UnlockSpecialBlock(3);
    ASSERT_EQ(s.m_data.m_challengeSaveData.size(), 1u) << "a block opens once";
    EXPECT_TRUE(s.HaveNew());
    EXPECT_FALSE(s.IsSpecialNewUnlock(Normal(0)));

    // The opened block is in the save file but the new marks are not, so the block stays open
    // after the relaunch while its mark is gone.
    ProgressStore& again = Relaunch();
    EXPECT_TRUE(again.IsBlockUnlocked(3, true));
    EXPECT_FALSE(again.IsSpecialNewUnlock(Special(3, 0)));
    EXPECT_FALSE(again.HaveNew());
}

TEST_F(StoreTest, AFailedSaveKeepsTheRecordAndTheOldFile)
{
    ProgressStore& s = ProgressStore::Get();
    s.AddNormalLevel(0, 2, 48.0f);
    {
        // The fault lasts until the end of this block, so it hits both the save made by
        // AddNormalLevel and the explicit Save().
        eng::FileFaultScope fault(eng::FileStep::Rename);
        s.AddNormalLevel(1, 1, 45.0f);
        EXPECT_FALSE(s.Save());
    }
    EXPECT_EQ(s.GetLastLevel(), 1);
    EXPECT_EQ(OnDisk().GetLastLevelID(), 0) << "the old file is intact";
    // The fault is over. Changing one field writes the whole record, and level 1, whose own save
    // failed, reaches the disk with it.
    s.SetCurrentLevel(1);
    EXPECT_EQ(OnDisk().GetLastLevelID(), 1) << "the next save writes everything";
}
