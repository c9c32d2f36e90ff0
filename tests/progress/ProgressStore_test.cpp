// The progress store: what it keeps, what it saves and when, its totals, the leaderboard bests
// and the steps of its first frame.
#include "ProgressFixture.h"

#include "platform/io/FileFaults.h"
#include "platform/io/IoLog.h"

#include <algorithm>
#include <functional>

using Call = Leaderboards::Call;
using Kind = Leaderboards::CallKind;

namespace
{
// Drives the progress store through its public calls and compares its record in memory with the
// one OnDisk() decrypts and parses afresh from the save file. The store lives in the scene world
// and reads the file when the first Get() creates it. A test that needs a given record therefore
// writes the file before that Get(), or resets the scene, writes, and calls Get() again. Work the
// store leaves to its first frame happens only when the test calls Frame().
class StoreTest : public ProgressTest
{
};
} // namespace

TEST_F(StoreTest, FreshInstallSavesANewRecordAndOpensLevelZero)
{
    // Must come before the first Get(), because creating the store writes the file.
    ASSERT_FALSE(eng::Exists(SavePath()));
    ProgressStore& s = ProgressStore::Get();
    EXPECT_TRUE(eng::Exists(SavePath())) << "a new record is saved at once";
    EXPECT_EQ(OnDisk(), SaveData{});
    EXPECT_EQ(s.GetLastLevel(), 0);
    EXPECT_TRUE(s.IsLevelUnlocked(Normal(0)));
    EXPECT_FALSE(s.IsLevelUnlocked(Normal(1)));
    EXPECT_FALSE(s.IsFirstLevelFinished());
    EXPECT_FALSE(s.IsFireModeUnlocked());

    // Although it reads like a plain query, this call adds a record with zero stars for an open
    // level that has none, and saves it.
    EXPECT_EQ(s.GetStarForListItem(Normal(0)), 0);
    ASSERT_EQ(OnDisk().m_levelSaveData.size(), 1u) << "asking for the stars recorded level 0";
    EXPECT_EQ(s.Record().m_currentLevel, -1) << "the list does not choose a level";
}

TEST_F(StoreTest, UnreadableOrForeignSaveFilesGiveANewRecord)
{
    // This text decrypts and is valid JSON, but the level list is a string instead of an array. It
    // therefore gets past decryption and fails when the record is built, while "abc" already fails
    // as a file.
    const std::string foreign =
        *game::SaveFile::Encrypt(R"({"m_levelSaveData":"all of them"})", game::SaveFile::Password());
    for (const std::string& text : {std::string("abc"), foreign})
    {
        // The store of the previous round has to go first. Otherwise Get() would return it and the
        // file written below would not be read.
        eng::SceneManager::Get().Reset();
        WriteSaveFile(text);
        ProgressStore& s = ProgressStore::Get();
        EXPECT_EQ(s.Record(), SaveData{}) << text;
        EXPECT_EQ(OnDisk(), SaveData{}) << "the new record replaced the file";
    }
}

// For a normal level the stars and the percentage are kept apart, each at its own best: 1 star at
// 47.0 and then 2 stars at 45.5 leave 2 stars at 47.0, a pair no single run reached. A special
// level takes both values of the latest run, even when they are lower.
TEST_F(StoreTest, NormalLevelsKeepTheirBestSpecialLevelsTakeTheLatest)
{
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
        // The store is not reset between the cases, so each case needs a level of its own.
        ProgressStore& s = ProgressStore::Get();
        s.AddLevel(c.key, c.star1, c.pct1);
        s.AddLevel(c.key, c.star2, c.pct2);
        // Checking both copies catches a result that was merged in memory but not saved.
        for (const SaveData& d : {s.Record(), OnDisk()})
        {
            // A normal level is found by its id alone. Special ids start again in each block, so
            // the block is needed too.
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
    // Level 3 becomes the last level, which opens levels 0 to 3 although only level 3 has a
    // record.
    s.AddNormalLevel(3, 2, 48.0f);
    ASSERT_EQ(s.GetLastLevel(), 3);

    EXPECT_EQ(s.GetStar(Normal(3)), 2);
    EXPECT_EQ(s.GetStar(Normal(4)), 0) << "not open";
    EXPECT_EQ(s.GetStar(Special(1, 0)), 0);
    // Still only the record of level 3: the three queries above added nothing, because that level
    // had its record, level 4 is locked and the last one is special.
    EXPECT_EQ(s.Record().m_levelSaveData.size(), 1u);
    EXPECT_TRUE(s.Record().m_challengeSaveData.empty()) << "special stars never create records";

    // Level 1 is open, being below the last level 3, but has no record. The query creates one with
    // zero stars and saves it.
    EXPECT_EQ(s.GetStar(Normal(1)), 0);
    ASSERT_NE(OnDisk().GetLevelByID(1), nullptr);
    EXPECT_EQ(s.Record().m_currentLevel, 1) << "a level object's first record makes it current";
}

// Three stars count as two stars and a crown, so the normal levels give 2 + 2 + 1 + 0 = 5 stars
// and 1 crown. If the special levels counted as well, the totals would be 9 and 2.
TEST_F(StoreTest, TotalsCountTwoStarsAndACrownPerNormalLevel)
{
    ProgressStore& s = ProgressStore::Get();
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
    SaveData d;
    // Levels 0, 1 and 2 stay, and the other three ids are out of range. The stars are then 2 + 2 +
    // 0 = 4, with one crown from level 0.
    d.m_levelSaveData = {{0, 3, 49.8f, false}, {1, 2, 48, false}, {2147483647, 3, 50, false},
                         {-7, 2, 48, false},   {2, 0, 0, false},  {kMaxLevelId + 1, 1, 45, false}};
    // The first group keeps its block 4 and level 0 but loses its second level. The second group
    // goes as a whole, because its block number is out of range.
    d.m_challengeSaveData = {{{{0, 1, 45, false}, {2147483647, 0, 0, false}}, 4}, {{{0, 3, 50, false}}, 2147483647}};
    d.m_currentLevel = 2147483647;
    // Written through SaveFile directly, so the bad ids reach the disk without passing through the
    // store.
    game::SaveFile::Save(d.ToJson());

    ProgressStore& s = ProgressStore::Get();
    EXPECT_EQ(s.GetLastLevel(), 2);
    // With 2147483647 kept as the last level, this addition would overflow an int.
    EXPECT_EQ(s.GetLastLevel() + 1, 3) << "the caption's level";
    EXPECT_EQ(s.GetTotalStar(), 4);
    EXPECT_EQ(s.GetTotalKing(), 1);
    // A current level out of range becomes -1, the value for no level chosen.
    EXPECT_EQ(s.Record().m_currentLevel, -1);
    EXPECT_EQ(s.Record().m_levelSaveData.size(), 3u);
    ASSERT_EQ(s.Record().m_challengeSaveData.size(), 1u);
    EXPECT_EQ(s.Record().m_challengeSaveData[0].m_list.size(), 1u);
    EXPECT_EQ(s.GetLastSpecialLevel(4), 0);
    // Without a given level, NextLevel goes on from the last recorded one. Level 2 has no stars
    // here and level 3 is opened all the same.
    EXPECT_TRUE(s.NextLevel(nullptr));
    EXPECT_EQ(s.GetLastLevel(), 3);
}

TEST_F(StoreTest, NextLevelStopsAtTheEndOfABlock)
{
    ProgressStore& s = ProgressStore::Get();
    // Recording level 14 is enough to make it the last level; levels 0 to 13 need no records.
    s.AddNormalLevel(14, 1, 45.0f);
    EXPECT_TRUE(s.NextLevel(nullptr));
    EXPECT_EQ(OnDisk().GetLastLevelID(), 15);
    s.AddLevel(Normal(15), 2, 48.0f);
    // Level 15 ends its block. Even with two stars it opens neither a level 16 nor the next block,
    // and the false return tells the caller there is nowhere to go.
    EXPECT_FALSE(s.NextLevel(Normal(15)));
    EXPECT_EQ(s.GetLastLevel(), 15);
    EXPECT_FALSE(s.IsBlockUnlocked(1, false));
}

TEST_F(StoreTest, FireModeScoreIsKeptWhenItIsAtLeastTheBest)
{
    // A best of -1 means no score yet, so a first score of 0 counts and is saved. An equal score
    // is saved again although the value stays 7, while a lower one changes nothing and saves
    // nothing.
    struct Case
    {
        int best, score, after;
        bool saves;
    } cases[] = {{-1, 0, 0, true}, {7, 5, 7, false}, {7, 7, 7, true}, {7, 12, 12, true}};
    for (const auto& c : cases)
    {
        ProgressStore& s = ProgressStore::Get();
        SaveData record = s.Record();
        record.m_bestFireModeScore = c.best;
        s.ReplaceRecord(record);
        // Read after ReplaceRecord, so that only a save made by SetFireModeScore is counted.
        const int saves = s.saveCount();
        s.SetFireModeScore(c.score);
        EXPECT_EQ(s.GetBestFireModeScore(), c.after) << c.best << " then " << c.score;
        EXPECT_EQ(s.saveCount() > saves, c.saves) << c.best << " then " << c.score;
    }
    // A fresh record has Fire mode locked; a recorded score is what unlocks it here.
    EXPECT_TRUE(ProgressStore::Get().IsFireModeUnlocked());
}

TEST_F(StoreTest, LeaderboardBestsRiseAndTheBestIsAlwaysSubmitted)
{
    ProgressStore& s = ProgressStore::Get();
    const std::string stars = ProgressStore::LEADERBOARD_IDS[0];
    s.SubmitLeaderboard(LeaderboardId::TOP_STAR, 12);
    // 9 is below the stored best, so 12 is submitted a second time and the stored value stays.
    s.SubmitLeaderboard(LeaderboardId::TOP_STAR, 9);
    EXPECT_EQ(Leaderboards::Calls(), (std::vector<Call>{{Kind::Submit, stars, 12}, {Kind::Submit, stars, 12}}));
    // The best of a leaderboard is kept in the settings under the leaderboard's identifier, not in
    // the save file.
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
    // A number with no entry in the identifier table must be ignored as well, not used as an index
    // into it.
    s.SubmitLeaderboard(static_cast<LeaderboardId>(42), 3);
    EXPECT_TRUE(Leaderboards::Calls().empty());
}

TEST_F(StoreTest, FirstFrameCountsLaunchesSignsInFromTheSecondAndSubmitsTheBests)
{
    // The three bests come from different places: the Fire score from the save file, the second
    // board's 4 from the settings, and the first board's from settings that hold nothing, which
    // gives 0.
    SaveData d;
    d.m_bestFireModeScore = 23;
    game::SaveFile::Save(d.ToJson());
    eng::Settings::Get().SetInt(ProgressStore::LEADERBOARD_IDS[1], 4);
    const std::string ids[] = {ProgressStore::LEADERBOARD_IDS[0], ProgressStore::LEADERBOARD_IDS[1],
                               ProgressStore::LEADERBOARD_IDS[2]};

    ProgressStore::Get();
    EXPECT_TRUE(Leaderboards::Calls().empty()) << "nothing before the first frame";
    Frame();
    EXPECT_EQ(Leaderboards::Calls(),
              (std::vector<Call>{{Kind::Submit, ids[0], 0}, {Kind::Submit, ids[1], 4}, {Kind::Submit, ids[2], 23}}));
    // The launch count is in the settings, so it outlives the store and Relaunch() can carry it on
    // to 2.
    EXPECT_EQ(eng::Settings::Get().GetInt(ProgressStore::RUN_APP, 0), 1);

    Leaderboards::ClearCalls();
    Relaunch();
    Frame();
    ASSERT_GE(Leaderboards::Calls().size(), 1u);
    // Signing in has to come before any submission of the same frame, so it is checked as the
    // first call.
    EXPECT_EQ(Leaderboards::Calls()[0], (Call{Kind::SignInSilently, {}, 0}));
    EXPECT_EQ(ProgressStore::Get().Launches(), 2);
    Leaderboards::ClearCalls();
    // The same store gets a second frame, which must not repeat the launch steps.
    Frame();
    EXPECT_TRUE(Leaderboards::Calls().empty()) << "once per creation";
}

// A last level won with at least one star opens its successor on the first frame, so 4 with two
// stars gives 5. Level 4 without stars stays last, and so does 15, which ends its block.
TEST_F(StoreTest, FirstFrameOpensTheLevelAfterAWonLastLevel)
{
    struct Case
    {
        int last, star, lastAfter;
    } cases[] = {{4, 2, 5}, {4, 0, 4}, {15, 3, 15}};
    for (const auto& c : cases)
    {
        SaveData d;
        // The levels before the last all have one star, so only the last one's stars can decide
        // the outcome.
        for (int i = 0; i <= c.last; ++i)
            d.m_levelSaveData.push_back(LevelSaveData{i, i == c.last ? c.star : 1, 45.0f, false});
        eng::SceneManager::Get().Reset();
        game::SaveFile::Save(d.ToJson());
        // No store exists during this frame. The one after Get() is therefore the new store's
        // first.
        Frame();
        ProgressStore::Get();
        Frame();
        EXPECT_EQ(ProgressStore::Get().GetLastLevel(), c.lastAfter) << "last " << c.last << " with " << c.star;
        EXPECT_EQ(OnDisk().GetLastLevelID(), c.lastAfter);
    }
}

// Opening a block is part of the saved record, but the mark that it is new is held only by the
// running store.
TEST_F(StoreTest, NewMarksOfSpecialLevelsLastOnlyForTheRun)
{
    ProgressStore& s = ProgressStore::Get();
    s.UnlockSpecialBlock(3);
    s.UnlockSpecialBlock(3);
    ASSERT_EQ(s.Record().m_challengeSaveData.size(), 1u) << "a block opens once";
    EXPECT_TRUE(s.HaveNew());
    EXPECT_FALSE(s.IsSpecialNewUnlock(Normal(0)));

    // The reset destroys the store that s refers to, so only the new reference may be used from
    // here on.
    ProgressStore& again = Relaunch();
    EXPECT_TRUE(again.IsBlockUnlocked(3, true));
    EXPECT_FALSE(again.IsSpecialNewUnlock(Special(3, 0)));
    EXPECT_FALSE(again.HaveNew());
}

TEST_F(StoreTest, AFailedSaveKeepsTheRecordAndTheOldFileAndIsLoggedWithLoggingOff)
{
    ProgressStore& s = ProgressStore::Get();
    s.AddNormalLevel(0, 2, 48.0f);
    // The sink and the log switch are shared by the whole process, so both are put back before the
    // checks.
    const eng::IoLogSink previous = eng::SetIoLogSink({});
    eng::RouteIoLogIntoLog();
    eng::SetLogEnabled(false); // as the game runs after start-up
    // Emptied here, so that the message found below can only come from the failed saves.
    eng::ClearRecentLog();
    {
        // With the rename failing, the new content cannot take the old file's place. The fault
        // ends with this block.
        eng::FileFaultScope fault(eng::FileStep::Rename);
        // Adding a level saves by itself and reports nothing to its caller, which is why the log
        // has to show the failure.
        s.AddNormalLevel(1, 1, 45.0f);
        EXPECT_FALSE(s.Save());
    }
    eng::SetLogEnabled(true);
    eng::SetIoLogSink(previous);
    const auto& log = eng::RecentLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("error: ProgressStore: saving failed"); }))
        << "a failure to keep the progress is never silent";
    EXPECT_EQ(s.GetLastLevel(), 1);
    EXPECT_EQ(OnDisk().GetLastLevelID(), 0) << "the old file is intact";
    // Any change that saves writes the whole record, so level 1 reaches the disk along with the
    // current level.
    s.SetCurrentLevel(1);
    EXPECT_EQ(OnDisk().GetLastLevelID(), 1) << "the next save writes everything";
}

// Counts a crafted or damaged file may hold: the store keeps them within what the game reaches,
// and the counters it adds to never wrap.
TEST_F(StoreTest, CountsReadFromAFileAreKeptWithinReach)
{
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied. A Fire score below range becomes -1, no score yet, and not 0. The
    // highest one may stay, as a new score replaces it and is not added to it.
    struct Case
    {
        const char* what;
        int hints, daily, fire;
        int hintsAfter, dailyAfter, fireAfter;
    } cases[] = {
        {"the most an int holds", 2147483647, 2147483647, 2147483647, SaveData::kMaxFreeHints, SaveData::kMaxCount,
         2147483647},
        {"below zero", -5, -2147483647 - 1, -2147483647 - 1, 0, 0, -1},
        {"as the game writes them", 4, 2, 17, 4, 2, 17},
    };
    for (const auto& c : cases)
    {
        SaveData d;
        d.m_freeHint = c.hints;
        d.m_dailyChallengeCount = c.daily;
        d.m_bestFireModeScore = c.fire;
        eng::SceneManager::Get().Reset();
        game::SaveFile::Save(d.ToJson());
        ProgressStore& s = ProgressStore::Get();
        EXPECT_EQ(s.FreeHints(), c.hintsAfter) << c.what;
        EXPECT_EQ(s.GetTotalDailyChallenge(), c.dailyAfter) << c.what;
        EXPECT_EQ(s.GetBestFireModeScore(), c.fireAfter) << c.what;

        // The daily reward's hint, then the hint button's.
        s.AddFreeHint();
        s.IncreaseDailyChallenge();
        // At the upper limit the addition has no effect; below it the count rises by one, for
        // example from 4 to 5.
        EXPECT_EQ(OnDisk().m_freeHint, std::min(c.hintsAfter + 1, SaveData::kMaxFreeHints)) << c.what;
        EXPECT_EQ(OnDisk().m_dailyChallengeCount, std::min(c.dailyAfter + 1, SaveData::kMaxCount)) << c.what;
        // Succeeds in each case, since a hint was just added: the row below zero goes from 0 to 1
        // and back to 0.
        EXPECT_TRUE(s.SpendFreeHint()) << c.what;
        EXPECT_GE(OnDisk().m_freeHint, 0) << c.what;
    }
    ProgressStore& s = ProgressStore::Get();
    while (s.FreeHints() > 0)
        s.SpendFreeHint();
    // Taken once the hints are used up, to show that a refused spend does not write the file.
    const int saves = s.saveCount();
    EXPECT_FALSE(s.SpendFreeHint()) << "none left";
    EXPECT_EQ(s.saveCount(), saves);
    EXPECT_EQ(s.FreeHints(), 0);
}

// A file may hold one level twice (written by hand, or merged from two devices): the best result
// of it counts, in the totals and in its own stars.
TEST_F(StoreTest, TwoRecordsOfOneLevelCountTheBest)
{
    SaveData d;
    // The better record comes second for level 0 and first for level 1, so neither order may win
    // by position. Merged, they give 2 + 2 = 4 stars and one crown; counted one by one, the stars
    // would be 5.
    d.m_levelSaveData = {{0, 1, 45.5f, false}, {1, 2, 48, false}, {0, 3, 49.8f, false}, {1, 0, 0, false}};
    // Block 4 appears twice, and its first group holds level 0 twice. Merging on load keeps the
    // best here too, unlike a new run of a special level, which overwrites.
    d.m_challengeSaveData = {{{{0, 1, 45, false}, {0, 3, 50, false}}, 4}, {{{1, 2, 48, false}}, 4}};
    game::SaveFile::Save(d.ToJson());
    ProgressStore& s = ProgressStore::Get();
    EXPECT_EQ(s.GetTotalStar(), 4);
    EXPECT_EQ(s.GetTotalKing(), 1);
    EXPECT_EQ(s.GetStar(Normal(0)), 3);
    EXPECT_EQ(s.GetStar(Normal(1)), 2);
    EXPECT_FLOAT_EQ(s.GetLevelSaveData(Normal(0))->m_percentage, 49.8f);
    EXPECT_EQ(s.GetStar(Special(4, 0)), 3);
    EXPECT_EQ(s.GetLastSpecialLevel(4), 1) << "the second record of the block joins the first";
    // The merged record was written back on load, so the duplicates are gone from the disk as
    // well.
    EXPECT_EQ(OnDisk().m_levelSaveData.size(), 2u);
    ASSERT_EQ(OnDisk().m_challengeSaveData.size(), 1u);
    EXPECT_EQ(OnDisk().m_challengeSaveData[0].m_list.size(), 2u);
}

// A file the store repairs on load (records dropped, merged or clamped) is kept beside the
// repaired one byte for byte, as an unreadable one is; a file the game wrote is left alone.
TEST_F(StoreTest, ARepairedFileIsKeptAsItWas)
{
    // Lists the copies set aside for the save file, in no particular order.
    auto copies = [this]
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(m_dir))
            if (e.path().filename().string().starts_with(std::string(game::SaveFile::SAVE_FILE_NAME) + ".bad-"))
                out.push_back(e.path().string());
        return out;
    };
    auto bytes = [](const std::string& path)
    {
        std::string text;
        EXPECT_TRUE(eng::ReadText(path, text));
        return text;
    };

    SaveData clean;
    clean.m_levelSaveData = {{0, 2, 48, false}, {1, 0, 0, false}};
    clean.m_freeHint = 3;
    game::SaveFile::Save(clean.ToJson());
    ProgressStore::Get();
    EXPECT_TRUE(copies().empty()) << "nothing to repair";

    // Each case damages one thing in a copy of the clean record, so a copy set aside can be put
    // down to that one repair.
    struct Case
    {
        const char* what;
        std::function<void(SaveData&)> damage;
    } cases[] = {
        {"an id out of range",
         [](SaveData& d) {
             d.m_levelSaveData.push_back({kMaxLevelId + 1, 3, 50, false});
         }},
        {"a level twice",
         [](SaveData& d) {
             d.m_levelSaveData.push_back({0, 3, 50, false});
         }},
        {"free hints beyond reach", [](SaveData& d) { d.m_freeHint = 2147483647; }},
        {"stars beyond three", [](SaveData& d) { d.m_levelSaveData[0].m_star = 9; }},
    };
    // Copies from earlier cases stay in the folder, so their number grows by one per case until it
    // reaches the limit on kept copies.
    size_t kept = 0;
    for (const auto& c : cases)
    {
        SaveData d = clean;
        c.damage(d);
        eng::SceneManager::Get().Reset();
        game::SaveFile::Save(d.ToJson());
        // Read before Get(), because creating the store replaces the file with the repaired
        // record.
        const std::string original = bytes(SavePath());
        ProgressStore& s = ProgressStore::Get();
        const std::vector<std::string> now = copies();
        ASSERT_EQ(now.size(), std::min<size_t>(++kept, eng::kKeptBadCopies)) << c.what;
        // The modification time decides, since a directory listing has no set order.
        const auto newest = std::max_element(now.begin(), now.end(),
                                             [&](const std::string& a, const std::string& b)
                                             { return eng::StampOf(a)->modifiedNs < eng::StampOf(b)->modifiedNs; });
        EXPECT_EQ(bytes(*newest), original) << c.what;
        EXPECT_EQ(OnDisk(), s.Record()) << c.what << ": the repaired record is saved at once";
    }

    // When the copy cannot be made, the file stays as it was.
    SaveData d = clean;
    d.m_freeHint = -1;
    eng::SceneManager::Get().Reset();
    game::SaveFile::Save(d.ToJson());
    const std::string original = bytes(SavePath());
    {
        eng::FileFaultScope fault(eng::FileStep::Rename);
        // The store still works with the repaired count, -1 raised to 0, even though it may not
        // write it: replacing the file without a copy would lose the original.
        EXPECT_EQ(ProgressStore::Get().FreeHints(), 0);
    }
    EXPECT_EQ(bytes(SavePath()), original);
}
