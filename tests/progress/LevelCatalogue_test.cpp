// The catalogue at run time: opening blocks and special blocks, block progress and titles,
// and the Fire-mode choice by band.
#include "ProgressFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "progress/StoredCounters.h"

#include <algorithm>
#include <set>

using namespace game;

namespace
{

// Builds a small catalogue around a LevelCatalogue component, which the tests then question while
// they change the player's record in ProgressStore. Answers about open blocks, finished levels and
// titles come from the two together: the catalogue says what exists and what a block asks, the
// store says what the player has done. SetUp does not touch the store, so a test can see how the
// catalogue behaves before it exists. Played fills the record quickly, and OnDisk shows what was
// really saved. The Fire-mode tests need only the object pool and a list of used ids that the
// caller keeps between draws.
class CatalogueTest : public ProgressTest
{
  protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        rm = eng::GameObject::Create("Catalogue")->AddComponent<LevelCatalogue>();
        Catalogue c;
        for (int i = 0; i < 40; ++i) // blocks 0 and 1 in full, half of block 2
            c.levels.push_back(LevelEntry{i, -1, false, "o", -1});
        // The index is the block: 0 and 3 ask nothing, 1 asks 10 stars and 2 asks 100. Block 3 has
        // a condition but no levels, which one of the opening cases needs.
        c.blockConditions = {LevelBlockUnlock{}, LevelBlockUnlock{"b1", 10}, LevelBlockUnlock{"b2", 100},
                             LevelBlockUnlock{}};
        // Special block 4 asks no stars but one crown, and has three levels.
        ChallengeGroup g{"TREATS", 4, LevelBlockUnlock{"t", 0, 1}, {}};
        for (int i = 0; i < 3; ++i)
            g.levels.push_back(LevelEntry{i, 4, true, "s", -1});
        c.specials = {g};
        // Ids follow the position, so band 0 holds ids 0 and 1, and the late bands 7 and 9 hold
        // ids 8 and 9.
        for (int b : {0, 0, 1, 2, 3, 4, 5, 6, 7, 9})
            c.fireMode.push_back(LevelEntry{static_cast<int>(c.fireMode.size()), -1, false, "f", b});
        rm->SetCatalogue(std::move(c));
        // A fixed seed makes the random draws the same in every run.
        eng::Random::Seed(7);
    }

    // The store with levels 0 ... last open, each won with `stars`.
    ProgressStore& Played(int last, int stars)
    {
        ProgressStore& s = ProgressStore::Get();
        // Works on a copy and hands the whole record back. Levels are appended to what is there,
        // so a second call needs an emptied record first, or the same ids would appear twice.
        SaveData record = s.Record();
        for (int i = 0; i <= last; ++i)
            record.m_levelSaveData.push_back(LevelSaveData{i, stars, 46.0f, false});
        s.ReplaceRecord(record);
        return s;
    }

    LevelCatalogue* rm = nullptr;
};

} // namespace

TEST_F(CatalogueTest, WithoutTheStoreNothingIsOpenOrFinished)
{
    ASSERT_FALSE(ProgressStore::Exists());
    EXPECT_FALSE(rm->HaveLevel(0));
    EXPECT_FALSE(LevelCatalogue::IsBlockUnlocked(0, false));
    EXPECT_FALSE(rm->CanUnlockFireMode());
    EXPECT_FALSE(rm->CheckUnlocks());
    EXPECT_EQ(rm->UnlockNextBlock(), -1);
    EXPECT_EQ(rm->GetNumberOfLevelFinishedByBlockID(0), 0);
    EXPECT_FALSE(ProgressStore::Exists()) << "asking must not create the store";
    // Get creates the store, and from here the same questions get real answers: block 0 is open to
    // a new player, and levels 0 ... 39 exist.
    ProgressStore::Get();
    EXPECT_TRUE(rm->HaveLevel(39));
    EXPECT_FALSE(rm->HaveLevel(40));
    EXPECT_TRUE(LevelCatalogue::IsBlockUnlocked(0, false));
    EXPECT_FALSE(LevelCatalogue::IsBlockUnlocked(1, false));
}

TEST_F(CatalogueTest, UnlockNextBlockOpensOnlyFromTheEndOfABlockWhenTheConditionHolds)
{
    struct Case
    {
        int last, stars;
        int opened;
    } cases[] = {
        {15, 1, 1},  // 16 stars, block 1 asks 10
        {14, 2, -1}, // 30 stars, but level 15 is not open yet
        {31, 2, -1}, // 64 stars, block 2 asks 100
        {47, 3, -1}, // block 3 asks nothing, but level 48 is not in the catalogue
    };
    // CanUnlockBlock looks at the condition alone, so block 3 passes although it has no levels.
    // UnlockNextBlock also wants the block before it to be open to its end and the next level to
    // exist.
    EXPECT_TRUE(rm->CanUnlockBlock(3));
    EXPECT_FALSE(rm->CanUnlockBlock(4)) << "a block without a condition never opens";
    for (const auto& c : cases)
    {
        // Played appends, so the record of the previous case has to go first.
        ProgressStore::Get().ReplaceRecord({});
        ProgressStore& s = Played(c.last, c.stars);
        EXPECT_EQ(rm->UnlockNextBlock(), c.opened) << "last " << c.last;
        // Opening a block adds its first level to the record: after level 15 the last open level
        // becomes 16. A refusal leaves the record's end where it was.
        EXPECT_EQ(s.GetLastLevel(), c.opened >= 0 ? c.last + 1 : c.last);
        if (c.opened >= 0)
        {
            EXPECT_EQ(OnDisk().GetLastLevelID(), c.last + 1) << "the opening is saved";
            EXPECT_TRUE(LevelCatalogue::IsBlockUnlocked(c.opened, false));
        }
    }
}

TEST_F(CatalogueTest, SpecialBlockOpensOnceWhenItsConditionHolds)
{
    ProgressStore& s = Played(0, 2);
    EXPECT_FALSE(rm->CheckUnlocks()) << "no crown yet";
    EXPECT_FALSE(LevelCatalogue::IsBlockUnlocked(4, true));

    // The win with 2 stars at 46.0 earned no crown. This one, with 3 stars at 49.7, earns the
    // single crown that special block 4 asks for.
    s.AddNormalLevel(0, 3, 49.7f);
    EXPECT_TRUE(rm->CheckUnlocks());
    EXPECT_TRUE(LevelCatalogue::HasNewSpecialUnlock());
    EXPECT_TRUE(LevelCatalogue::IsBlockUnlocked(4, true));
    EXPECT_TRUE(s.IsSpecialNewUnlock(Special(4, 0)));
    ASSERT_NE(OnDisk().GetGroup(4), nullptr);

    // Both marks are cleared by hand so that a second opening would show itself by setting them
    // again. The save count catches a needless write as well.
    LevelCatalogue::ClearNewSpecialUnlock();
    s.ClearSpecialNewUnlock(Special(4, 0));
    const int saves = s.saveCount();
    EXPECT_FALSE(rm->CheckUnlocks());
    EXPECT_FALSE(LevelCatalogue::HasNewSpecialUnlock());
    EXPECT_FALSE(s.IsSpecialNewUnlock(Special(4, 0))) << "the open block is left alone";
    EXPECT_EQ(s.saveCount(), saves);
}

TEST_F(CatalogueTest, NextLevelOfASpecialBlockStopsOnePastItsEnd)
{
    ProgressStore& s = ProgressStore::Get();
    s.UnlockSpecialBlock(4);
    const LevelEntry* last = rm->GetChallengeObj(4, 2);
    ASSERT_NE(last, nullptr);
    // Level 2 is the last of three, so moving on from it opens id 3, which the catalogue does not
    // have. Moving on from id 3 then changes nothing.
    rm->NextLevel(*last);
    EXPECT_EQ(s.GetLastSpecialLevel(4), 3) << "the record past the end exists; no screen shows it";
    EXPECT_EQ(OnDisk().GetLastLevelIDInGroup(4), 3);
    rm->NextLevel(Special(4, 3));
    EXPECT_EQ(s.GetLastSpecialLevel(4), 3);
}

TEST_F(CatalogueTest, BlockTitlesAndProgress)
{
    // Normal titles do not come from the conditions, which the fixture names "b1" and "b2". A
    // normal block outside 0 ... 7 is "COMING SOON", while an unknown special block has no title
    // at all.
    struct Title
    {
        int block;
        bool special;
        std::optional<std::string> title;
    } titles[] = {{0, false, "GROCERIES"},     {1, false, "FAVOURITE FOOD"}, {2, false, "MYSTICAL BEASTS"},
                  {3, false, "CLOTHES"},       {4, false, "NATURE"},         {5, false, "FUNNY ANIMALS"},
                  {6, false, "WINTER WONDER"}, {7, false, "HOUSEHOLD"},      {8, false, "COMING SOON"},
                  {-1, false, "COMING SOON"},  {4, true, "TREATS"},          {9, true, std::nullopt}};
    for (const auto& t : titles)
        EXPECT_EQ(rm->GetBlockTitle(t.block, t.special), t.title) << t.block << (t.special ? " special" : "");

    // Levels 0 ... 19 are open with 0 stars, and an open level without stars does not count as
    // finished. Winning levels 0 ... 3 gives 4 of 16; the win on level 16 belongs to block 1 and
    // must not be counted in block 0.
    ProgressStore& s = Played(19, 0);
    for (int i = 0; i < 4; ++i)
        s.AddNormalLevel(i, 1, 45.0f);
    s.AddNormalLevel(16, 2, 48.0f);
    EXPECT_EQ(rm->GetBlockProgressString(0, false), "4/16");
    EXPECT_FLOAT_EQ(rm->GetBlockProgressPercentage(0, false), 0.25f);
    EXPECT_FALSE(rm->IsBlockFinished(0, false));
    // The catalogue ends at level 39, so block 2 has only levels 32 ... 39, and the total is 8
    // rather than 16.
    EXPECT_EQ(rm->GetBlockProgressString(2, false), "0/8");
    for (int i = 0; i < 16; ++i)
        s.AddNormalLevel(i, 1, 45.0f);
    EXPECT_TRUE(rm->IsBlockFinished(0, false));
    EXPECT_FLOAT_EQ(rm->GetBlockProgressPercentage(0, false), 1.0f);
    EXPECT_FALSE(rm->IsBlockFinished(5, false)) << "a block without levels is never finished";
    EXPECT_FLOAT_EQ(rm->GetBlockProgressPercentage(5, false), 0.0f);

    s.UnlockSpecialBlock(4);
    s.AddLevel(Special(4, 0), 2, 48.0f);
    EXPECT_EQ(rm->GetBlockProgressString(4, true), "1/3");
    EXPECT_FALSE(rm->IsBlockFinished(4, true));
    EXPECT_EQ(rm->GetBlockProgressString(9, true), std::nullopt);
    EXPECT_FLOAT_EQ(rm->GetBlockProgressPercentage(9, true), 0.0f);
    EXPECT_FALSE(rm->IsBlockFinished(9, true));
    EXPECT_FALSE(rm->IsAllLevelsFinished());
    EXPECT_TRUE(rm->IsEndLevel(39));
}

TEST(FireModeBands, EachScoreFallsInTheBandTheGameDocuments)
{
    // Scores served by each band, as single-precision arithmetic makes them.
    auto expected = [](int score)
    {
        // The lowest score of each band. Score 14 is at least 13 but below 17, so it falls in band
        // 3; everything from 30 up is band 7, which stands for all late bands.
        const int firsts[] = {0, 5, 9, 13, 17, 21, 26, 30};
        int band = 0;
        while (band < 7 && score >= firsts[band + 1])
            ++band;
        return band;
    };
    for (int score = 0; score <= 60; ++score)
    {
        const float diff = static_cast<float>(score) / 42.0f;
        std::set<int> accepted;
        // Bands 7 and above are folded into one, as they serve the same scores. Comparing whole
        // sets then proves that each score has exactly one band, with neither a gap nor an overlap
        // at the edges.
        for (int band = 0; band <= 9; ++band)
            if (LevelCatalogue::BandAccepts(band, diff))
                accepted.insert(band < 7 ? band : 7);
        EXPECT_EQ(accepted, std::set<int>{expected(score)}) << "score " << score;
    }
}

TEST_F(CatalogueTest, FireModeDrawsUnusedObjectsOfTheScoresBand)
{
    std::vector<int> used;
    std::set<int> seen;
    for (int i = 0; i < 2; ++i)
    {
        // `used` is both input and output: ids in it are avoided, and the drawn id is added to it.
        const LevelEntry* o = rm->GetRandomFireModeObj(used, 0);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->endlessDiff, 0);
        seen.insert(o->id);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1})) << "both band-0 objects before any repeat";
    std::vector<int> sorted = used;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1})) << "each drawn id is recorded";

    // Ids 0 and 1 are both used by now, so the list is emptied and holds only the id of this new
    // draw.
    const LevelEntry* again = rm->GetRandomFireModeObj(used, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(used, std::vector<int>{again->id}) << "all used: the list starts afresh";

    // Only two late objects exist, so six draws must run out and start afresh more than once, and
    // even then may not fall back to an easier band.
    for (int i = 0; i < 6; ++i)
    {
        const LevelEntry* late = rm->GetRandomFireModeObj(used, 30);
        ASSERT_NE(late, nullptr);
        EXPECT_GT(late->endlessDiff, 6) << "score 30 draws only the late bands";
    }
}

TEST_F(CatalogueTest, FireModeBandWithoutObjectsBorrowsTheNearestBand)
{
    Catalogue lists = rm->Lists();
    // Takes out band 3 and both late bands, leaving bands 0, 1, 2, 4, 5 and 6.
    std::erase_if(lists.fireMode, [](const LevelEntry& o) { return o.endlessDiff == 3 || o.endlessDiff > 6; });
    rm->SetCatalogue(lists);
    std::vector<int> used;
    // Emptied first, so that any line found after the draw was logged during it; borrowing from
    // another band must leave a trace.
    eng::ClearRecentLog();
    const LevelEntry* o = rm->GetRandomFireModeObj(used, 14); // band 3
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->endlessDiff, 2) << "bands 2 and 4 are as near; the easier one is taken";
    EXPECT_FALSE(eng::RecentLog().empty());
    // Score 40 asks for the late bands, and the nearest one left is 6.
    o = rm->GetRandomFireModeObj(used, 40); // late bands, none left
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->endlessDiff, 6);

    // With an empty pool there is nothing to borrow, so callers have to expect a null result.
    lists.fireMode.clear();
    rm->SetCatalogue(lists);
    EXPECT_EQ(rm->GetRandomFireModeObj(used, 0), nullptr);
}
