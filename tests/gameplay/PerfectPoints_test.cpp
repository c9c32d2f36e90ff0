/*
 * Checks the search for two points across an object, and the line cut that reports where a line
 * enters and leaves it, on objects built from named level data. Build loads the data into the
 * scene set up by the fixture and returns the graphic child that the cut works on. The search test
 * sends its two points back through the cut to confirm that their line meets the object.
 */
#include "content/LevelData.h"
#include "content/LevelObjectFactory.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/PerfectPoints.h"
#include "gameplay/SliceEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"

#include <gtest/gtest.h>

using namespace game;

namespace
{
struct PerfectPointsTest : ::testing::Test
{
    void SetUp() override
    {
        eng::SetLogEcho(false);
        eng::SceneManager::Get().Reset();
        eng::SceneManager::Get().Register("P", [](eng::Scene&) {});
        eng::SceneManager::Get().LoadSceneNow("P");
    }
    void TearDown() override { eng::SceneManager::Get().Reset(); }
    static eng::GameObject* Build(const std::string& name)
    {
        std::string error;
        auto d = LoadLevelData(name, error);
        // A fatal assertion needs a function that returns void, so a failed load is only recorded
        // here and the null result stops the caller.
        EXPECT_TRUE(d) << error;
        if (!d)
            return nullptr;
        // Stored perfect data is dropped before the build, so the search cannot pass on an answer
        // that came with the level.
        d->perfect.reset();
        eng::GameObject* root = BuildLevelObject(*d, {}, nullptr);
        root->SetActive(true);
        return root->transform()->Find("GraphicObj")->gameObject();
    }
};
} // namespace

// The search draws lines through outline points; the cut must still enter at that point and
// not report the exit twice (which gave two equal "perfect" points).
TEST_F(PerfectPointsTest, ALineThroughAnOutlinePointEntersThere)
{
    eng::GameObject* g = Build("tomato");
    ASSERT_TRUE(g);
    const eng::Vector3 P{-0.0273f, 1.4369f, 10}, V{0.0505178f, -2.92767f, 0};
    eng::Vector3 a, b;
    // V points down and is about 2.93 long, so the line starts some 146 units above P and should
    // meet P first.
    ASSERT_TRUE(SliceEngine::SliceSpritesPerfect(P - V * 50, P + V * 50, g, a, b));
    EXPECT_GT(eng::Vector3::Distance(a, b), 2.5f);
    EXPECT_NEAR(a.y, P.y, 0.01f);
}

TEST_F(PerfectPointsTest, SearchFindsTwoPointsAcrossTheObjectThatHalveIt)
{
    for (const char* name : {"coconut", "banana", "carrot"})
    {
        eng::GameObject* g = Build(name);
        ASSERT_TRUE(g);
        auto* pp = g->AddComponent<PerfectPoints>();
        ASSERT_TRUE(pp->UpdatePerfectPoints()) << name;
        const eng::Vector3 p1 = pp->point(0)->position(), p2 = pp->point(1)->position();
        EXPECT_GT(eng::Vector3::Distance(p1, p2), 0.5f) << name;
        const eng::Vector3 d = (p2 - p1).Normalized();
        eng::Vector3 o1, o2;
        EXPECT_TRUE(SliceEngine::SliceSpritesPerfect(p1 - d * 3, p2 + d * 3, g, o1, o2)) << name;
        // Build returned the child, so its parent is destroyed to take the whole object away
        // before the next one.
        eng::Destroy(g->transform()->parent()->gameObject());
    }
}
