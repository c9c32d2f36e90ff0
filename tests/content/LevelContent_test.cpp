// The authored level content as the game plays it: objects of the first two blocks hold still,
// later blocks move more and more while staying where they can be cut, and the Fire-mode pool
// serves every band with enough objects, moving and harder band by band.
#include "content/LevelData.h"
#include "content/LevelObjectFactory.h"
#include "framework/SceneFixture.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/ObjectBehaviour.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/io/FileSystem.h"
#include "progress/Catalogue.h"
#include "progress/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace game;

using eng::Vector3;

namespace
{

// The in-game holder's resting place, and the part of a 9:18 portrait screen (10 units tall)
// that lies below the star bar: an object must stay inside it whatever its motions do.
const Vector3 kHolder{0, 0.3f, 0};
constexpr float kLeft = -2.5f, kRight = 2.5f, kBottom = -3.3f, kTop = 2.75f;
// Fastest a point of an object may travel, in units per second, at the top Fire-mode speed
// (a quarter above the normal speed).
constexpr float kMaxPointSpeed = 3.0f * 1.25f;
constexpr float kTopSpeedFactor = 1.25f;

Catalogue GameCatalogue()
{
    Catalogue cat;
    EXPECT_EQ(LoadCatalogueFile(eng::AssetPath(Catalogue::ASSET), cat), "");
    return cat;
}

// What an object did over a stretch of play.
struct Motion
{
    bool hasMotions = false;
    int kinds = 0;        // different motion types it carries
    float reach = 0;      // farthest any outline point got from where it rests
    float pointSpeed = 0; // fastest any outline point moved
    std::string outside;  // the first pose that left the play area, if any
};

struct LevelMotions : framework_test::SceneTest
{
    void TearDown() override
    {
        PlayState::Get().Reset();
        SceneTest::TearDown();
    }

    // Builds the object under a holder at the in-game place and plays it for a while.
    static Motion Play(const std::string& object, float seconds = 8, float dt = 1.0f / 30)
    {
        Motion m;
        std::string error;
        auto data = LoadLevelData(object, error);
        EXPECT_TRUE(data) << error;
        if (!data)
            return m;
        std::set<LevelMotion::Type> kinds;
        for (const auto& x : data->motions)
            kinds.insert(x.type);
        m.kinds = static_cast<int>(kinds.size());
        m.hasMotions = !data->motions.empty();

        eng::GameObject* holder = eng::GameObject::Create("ObjHolder");
        holder->transform()->SetLocalPosition(kHolder);
        eng::GameObject* root = BuildLevelObject(*data, {}, holder->transform());
        eng::Transform* graphic = root->transform()->Find("GraphicObj");
        EXPECT_EQ(root->GetComponents<ObjectBehaviour>().size(), data->motions.size());
        root->SetActive(true);
        std::vector<Vector3> rest, last;
        for (const auto& p : data->outline)
            rest.push_back(kHolder + Vector3{p.x, p.y, 0});
        for (float t = 0; t < seconds; t += dt)
        {
            Frames(1, dt);
            std::vector<Vector3> now;
            for (const auto& p : data->outline)
                now.push_back(graphic->TransformPoint({p.x, p.y, 0}));
            for (size_t i = 0; i < now.size(); ++i)
            {
                m.reach = std::max(m.reach, (now[i] - rest[i]).Magnitude());
                if (!last.empty())
                    m.pointSpeed = std::max(m.pointSpeed, (now[i] - last[i]).Magnitude() / dt);
                const Vector3 q = now[i];
                if (m.outside.empty() && (q.x < kLeft || q.x > kRight || q.y < kBottom || q.y > kTop))
                    m.outside = "point (" + std::to_string(q.x) + ", " + std::to_string(q.y) + ") at " +
                                std::to_string(t) + " s";
            }
            last = std::move(now);
        }
        eng::Destroy(holder);
        Frames(1, dt);
        return m;
    }
};

} // namespace

TEST_F(LevelMotions, FirstBlocksHoldStillLaterBlocksMoreAndMoreAndAlwaysCuttable)
{
    PlayState::Get().extraSpeedFactor = kTopSpeedFactor; // the fastest the game ever plays them
    const Catalogue cat = GameCatalogue();
    std::map<int, std::vector<Motion>> byBlock;
    for (const LevelEntry& e : cat.levels)
    {
        SCOPED_TRACE(e.object);
        eng::Random::Seed(static_cast<unsigned>(e.id));
        const Motion m = Play(e.object);
        const int block = e.GetBlockID();
        if (block < 2)
        {
            EXPECT_FALSE(m.hasMotions);
            EXPECT_LT(m.reach, 1e-4f);
        }
        else
        {
            EXPECT_TRUE(m.hasMotions);
            EXPECT_GT(m.reach, 0.2f) << "a moving level visibly moves";
        }
        EXPECT_EQ(m.outside, "") << "stays in the play area";
        EXPECT_LE(m.pointSpeed, kMaxPointSpeed);
        byBlock[block].push_back(m);
    }

    // Block by block the motions get faster and reach farther, with more kinds at the end.
    auto mean = [](const std::vector<Motion>& v, float Motion::*f)
    {
        float s = 0;
        for (const auto& m : v)
            s += m.*f;
        return s / v.size();
    };
    auto kinds = [](const std::vector<Motion>& v)
    {
        float s = 0;
        for (const auto& m : v)
            s += m.kinds;
        return s / v.size();
    };
    for (int b = 3; byBlock.count(b); ++b)
    {
        SCOPED_TRACE("block " + std::to_string(b));
        EXPECT_GT(mean(byBlock[b], &Motion::pointSpeed), mean(byBlock[b - 1], &Motion::pointSpeed));
        EXPECT_GE(mean(byBlock[b], &Motion::reach), mean(byBlock[b - 1], &Motion::reach) * 0.95f);
        EXPECT_GE(kinds(byBlock[b]), kinds(byBlock[b - 1]));
    }
    ASSERT_TRUE(byBlock.count(7));
    EXPECT_GT(kinds(byBlock[7]), kinds(byBlock[2]));
    EXPECT_GT(mean(byBlock[7], &Motion::reach), mean(byBlock[2], &Motion::reach) * 1.5f);
}

TEST_F(LevelMotions, FirePoolServesEveryBandMovingAndHarderBandByBand)
{
    PlayState::Get().extraSpeedFactor = kTopSpeedFactor;
    const Catalogue cat = GameCatalogue();
    constexpr int kLate = 7;     // every band above 6 serves the late run as one
    constexpr int kLongRun = 63; // the score from which objects stop speeding up
    struct Band
    {
        int objects = 0;
        int scores = 0; // scores of a run it serves: a cut scores at least one point
        float difficulty = 0;
        float pointSpeed = 0;
        int moving = 0;
    };
    LevelCatalogue* rm = eng::GameObject::Create("Catalogue")->AddComponent<LevelCatalogue>();
    rm->SetCatalogue(cat);
    std::map<int, Band> bands;
    for (int score = 0; score < kLongRun; ++score)
    {
        const float diff = EndlessDifficulty::GetDiffFromScore(score);
        int served = -1;
        for (int b = 0; b <= kLate; ++b)
            if (LevelCatalogue::BandAccepts(b, diff))
                served = b;
        ASSERT_GE(served, 0) << "score " << score;
        ++bands[served].scores;
    }
    for (const LevelEntry& e : cat.fireMode)
    {
        SCOPED_TRACE(e.object);
        std::string error;
        auto data = LoadLevelData(e.object, error);
        ASSERT_TRUE(data) << error;
        Band& b = bands[std::min(e.endlessDiff, kLate)];
        ++b.objects;
        b.difficulty += data->difficulty;
        eng::Random::Seed(static_cast<unsigned>(e.id));
        const Motion m = Play(e.object, 6);
        EXPECT_EQ(m.outside, "");
        EXPECT_LE(m.pointSpeed, kMaxPointSpeed);
        EXPECT_EQ(m.hasMotions, e.endlessDiff >= 2) << "band " << e.endlessDiff;
        b.moving += m.hasMotions;
        b.pointSpeed += m.pointSpeed;
    }

    // One row per band: enough objects, moving from band 2 on, harder and faster than the band before.
    for (int band = 0; band <= kLate; ++band)
    {
        SCOPED_TRACE("band " + std::to_string(band));
        const Band& b = bands[band];
        // One object for every score the band serves, and one for the new object a revive
        // brings at the same score.
        EXPECT_GE(b.objects, b.scores + 1) << "a run in this band could meet an object twice";
        ASSERT_GT(b.objects, 0);
        EXPECT_EQ(b.moving, band >= 2 ? b.objects : 0);
        if (band > 0)
        {
            const Band& prev = bands[band - 1];
            EXPECT_GT(b.difficulty / b.objects, prev.difficulty / prev.objects) << "harder shapes";
            EXPECT_GE(b.pointSpeed / b.objects, prev.pointSpeed / prev.objects) << "faster";
        }
    }

    // A long run of one-point cuts draws through the real choice rule without a repeat: the
    // used list is never cleared before the objects stop speeding up, even when the run's one
    // revive brings a second object at the last score of a band.
    for (int revivedAt : {4, 8, 12, 16, 20, 25, 29, kLongRun - 1})
    {
        SCOPED_TRACE("revived at score " + std::to_string(revivedAt));
        eng::Random::Seed(static_cast<unsigned>(revivedAt));
        std::vector<int> used;
        for (int score = 0; score < kLongRun; ++score)
            for (int draw = 0; draw < (score == revivedAt ? 2 : 1); ++draw)
            {
                const size_t before = used.size();
                ASSERT_NE(rm->GetRandomFireModeObj(used, score), nullptr);
                ASSERT_EQ(used.size(), before + 1) << "the list was cleared at score " << score;
            }
    }
}
