// The authored tutorial hand and cut effect: the clips the level controller asks for, hidden
// until played, seamless loops, and a slash that spans the length the controller scales it to.
#include "content/Animations.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace game;

using namespace eng;

namespace
{

struct AnimationsTest : ::testing::Test
{
    void SetUp() override
    {
        SetLogEcho(false);
        ClearRecentLog();
        Time::Reset();
        SceneManager::Get().Reset();
        SceneManager::Get().Register("Anim", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("Anim");
        Engine::Get().hooks() = {};
        SortingLayers::Set({"Background", "Default", "Object", "Foreground", "UI"});
    }
    void TearDown() override
    {
        SceneManager::Get().Reset();
        Time::Reset();
        SetLogEcho(true);
    }

    // The highest opacity any part shows now.
    static float MaxAlpha(const SkeletonAnimation* s)
    {
        float a = 0;
        for (SpriteRenderer* r : s->gameObject()->GetComponentsInChildren<SpriteRenderer>())
            a = std::max(a, r->color.a);
        return a;
    }
};

} // namespace

TEST_F(AnimationsTest, BothSkeletonsBuildCleanlyWithTheClipsTheGameAsksFor)
{
    SkeletonAnimation* hand = BuildTutorialHand();
    SkeletonAnimation* cut = BuildCutEffect();
    EXPECT_TRUE(RecentLog().empty()) << RecentLog().front(); // no misspelt part, no missing picture
    EXPECT_TRUE(hand->HasClip("Tut01"));
    EXPECT_TRUE(hand->HasClip("Tut02"));
    EXPECT_TRUE(cut->HasClip("animation"));
    ASSERT_NE(hand->partRenderer("hand"), nullptr);
    EXPECT_NE(hand->partRenderer("hand")->sprite, nullptr);
    // Nothing shows until a clip plays.
    EXPECT_EQ(MaxAlpha(hand), 0);
    EXPECT_EQ(MaxAlpha(cut), 0);
}

TEST_F(AnimationsTest, TutorialLoopsShowTheHandAndWrapWithoutAJump)
{
    SkeletonAnimation* s = BuildTutorialHand();
    for (const char* clip : {"Tut01", "Tut02"})
    {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(s->SetAnimation(0, clip, true));
        EXPECT_EQ(MaxAlpha(s), 0) << "the loop begins hidden";
        const float duration = s->currentClip()->duration;
        s->Advance(0.7f);
        EXPECT_GT(s->partRenderer("hand")->color.a, 0.9f) << "the hand is on screen mid-swipe";
        s->Advance(duration - 0.7f - 1e-4f);
        EXPECT_LT(MaxAlpha(s), 0.01f) << "the loop ends as it begins: hidden";
    }
    // Only the two-hand clip brings in the second hand.
    s->SetAnimation(0, "Tut01", true);
    for (int i = 0; i < 16; ++i)
    {
        s->Advance(0.1f);
        EXPECT_EQ(s->partRenderer("hand2")->color.a, 0);
    }
}

TEST_F(AnimationsTest, CutEffectSpansItsThreeUnitsOnceAndVanishes)
{
    SkeletonAnimation* s = BuildCutEffect();
    int completions = 0;
    s->onComplete = [&](const std::string&) { ++completions; };
    s->timeScale = 1.3f;
    ASSERT_TRUE(s->SetAnimation(0, "animation", false));

    // At full length the blade runs from +1.5 to -1.5 along local y, so the controller's y scale
    // of distance / 3 lays it from one crossing to the other.
    s->Advance(0.11f);
    const Bounds b = s->partRenderer("blade")->localBounds();
    const Transform* blade = s->part("blade")->transform();
    EXPECT_NEAR(blade->TransformPoint({0, b.max().y, 0}).y, 1.5f, 0.02f);
    EXPECT_NEAR(blade->TransformPoint({0, b.min().y, 0}).y, -1.5f, 0.02f);
    EXPECT_GT(s->partRenderer("blade")->color.a, 0.9f);

    for (int i = 0; i < 40; ++i)
        Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(MaxAlpha(s), 0.01f);
}
