// The skeleton player driven by the frame loop: poses, loops, completion, time scale, refusals.
#include "platform/anim/SkeletonAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace eng;

namespace
{

// Eight frames make exactly one second, the length of "reach", and four make the half second of
// "blink".
constexpr float kFrame = 0.125f; // exact in binary, so times add up without drift

SpritePtr WhiteSprite()
{
    const uint8_t px[4] = {255, 255, 255, 255};
    return Sprite::Create(Texture::Create(1, 1, px, "white"), 1.0f);
}

// An arm with a hand on it, and a lamp that only the "blink" clip touches.
SkeletonData ArmData()
{
    // The keys replace the set-up values instead of adding to them: "blink" takes the lamp from y
    // = 3 to y = 0. The lamp's height and double scale let a return to the set-up pose be told
    // from a reset to zero or one. The arm's alpha of 0.8 likewise shows whether keyed opacity is
    // multiplied in or overwrites it.
    return {
        .parts = {{.name = "arm", .sprite = WhiteSprite(), .color = {1, 0.5f, 0.25f, 0.8f}},
                  {.name = "hand", .parent = "arm", .position = {1, 0}},
                  {.name = "lamp", .position = {0, 3}, .scale = {2, 2}, .sprite = WhiteSprite()}},
        .clips = {{.name = "reach",
                   .duration = 1,
                   .parts = {{.part = "arm",
                              .position = {{.time = 0, .value = {0, 0}}, {.time = 1, .value = {2, -4}}},
                              .rotation = {{.time = 0, .value = 0}, {.time = 1, .value = 90}},
                              .scale = {{.time = 0, .value = {1, 1}}, {.time = 1, .value = {3, 1}}},
                              .alpha = {{.time = 0, .value = 1}, {.time = 1, .value = 0}}}}},
                  {.name = "blink",
                   .duration = 0.5f,
                   .parts = {{.part = "lamp",
                              .position = {{.time = 0, .value = {0, 0}}, {.time = 0.5f, .value = {1, 0}}},
                              .alpha = {{.time = 0, .value = 0}, {.time = 0.5f, .value = 1}}}}}},
    };
}

// Gives each test an empty scene, a fresh clock and an empty log. The engine, scene manager, time
// and log are shared by all tests, so anything left over, such as a changed time scale, would leak
// into the next one.
struct SkeletonTest : ::testing::Test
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
    }
    void TearDown() override
    {
        SceneManager::Get().Reset();
        Time::Reset();
        SetLogEcho(true);
    }

    // The player comes back in its set-up pose with no clip chosen, on an object of the scene that
    // SetUp loaded.
    static SkeletonAnimation* Make(const char* name = "skel")
    {
        auto* s = GameObject::Create(name)->AddComponent<SkeletonAnimation>();
        s->Setup(ArmData());
        return s;
    }
    // Steps the whole engine rather than calling Advance, so the game's time scale takes part.
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Engine::Get().Step(kFrame);
    }
    // Looks through what was logged since SetUp, so a piece should be specific to the message
    // meant.
    static bool Logged(const std::string& piece)
    {
        for (const std::string& line : RecentLog())
            if (line.find(piece) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST_F(SkeletonTest, PosesEveryKeyedValueAtKnownTimes)
{
    SkeletonAnimation* s = Make();
    ASSERT_TRUE(s->SetAnimation(0, "reach", false));
    // A quarter of the clip: x 2 * 0.25 = 0.5, y -4 * 0.25 = -1, turn 90 * 0.25 = 22.5 degrees and
    // scale 1 + 2 * 0.25 = 1.5.
    Frames(2); // 0.25 s
    Transform* arm = s->part("arm")->transform();
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(arm->localPosition().y, -1);
    EXPECT_FLOAT_EQ(arm->localEulerAngles().z, 22.5f);
    EXPECT_FLOAT_EQ(arm->localScale().x, 1.5f);
    // The hand is not keyed: it keeps its set-up place, carried by its parent part.
    EXPECT_FLOAT_EQ(s->part("hand")->transform()->localPosition().x, 1);
    EXPECT_EQ(s->part("hand")->transform()->parent(), arm);

    // Opacity multiplies the part colour's own alpha on the renderer; the hue stays.
    const Color c = s->partRenderer("arm")->color;
    EXPECT_FLOAT_EQ(c.a, 0.8f * 0.75f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    // The keyed opacity of 0.75 is applied to the new colour at once, without another frame.
    s->SetPartColor("arm", {0, 1, 0, 1});
    EXPECT_FLOAT_EQ(s->partRenderer("arm")->color.a, 0.75f);
}

TEST_F(SkeletonTest, SettingAClipPosesItsFirstFrameAtOnce)
{
    SkeletonAnimation* s = Make();
    EXPECT_FLOAT_EQ(s->partRenderer("lamp")->color.a, 1) << "the set-up pose before any clip";
    // No frame runs between this call and the checks; a pose set only by the next step would fail
    // them.
    ASSERT_TRUE(s->SetAnimation(0, "blink", true));
    EXPECT_FLOAT_EQ(s->partRenderer("lamp")->color.a, 0);
    EXPECT_FLOAT_EQ(s->part("lamp")->transform()->localPosition().y, 0);
}

TEST_F(SkeletonTest, ALoopWrapsAroundAndNeverCompletes)
{
    SkeletonAnimation* s = Make();
    int completions = 0;
    s->onComplete = [&](const std::string&) { ++completions; };
    ASSERT_TRUE(s->SetAnimation(0, "blink", true));
    // The wrap keeps the remainder: 0.625 - 0.5 = 0.125, a quarter of the loop, hence x = 0.25.
    Frames(5); // 0.625 s into a 0.5 s loop
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    EXPECT_FLOAT_EQ(s->part("lamp")->transform()->localPosition().x, 0.25f);
    Frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(s->time(), 0.5f);
}

TEST_F(SkeletonTest, AOnceClipStopsOnItsLastFrameAndReportsOnce)
{
    SkeletonAnimation* s = Make();
    std::vector<std::string> done;
    s->onComplete = [&](const std::string& clip) { done.push_back(clip); };
    ASSERT_TRUE(s->SetAnimation(0, "reach", false));
    // 0.875 s, one frame short of the end.
    Frames(7);
    EXPECT_TRUE(done.empty());
    Frames(1); // exactly 1 s
    Frames(20);
    EXPECT_EQ(done, std::vector<std::string>{"reach"});
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 1);
    EXPECT_FLOAT_EQ(s->part("arm")->transform()->localPosition().x, 2);
    EXPECT_FLOAT_EQ(s->partRenderer("arm")->color.a, 0);
    // A finished clip stays current, so its name can still be read.
    ASSERT_NE(s->currentClip(), nullptr);
    EXPECT_EQ(s->currentClip()->name, "reach");

    // Play after the end starts it over and it reports again at its next end.
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0);
    Frames(8);
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(SkeletonTest, TimeScaleOfThePlayerAndOfTheGameMultiply)
{
    SkeletonAnimation* normal = Make("normal");
    SkeletonAnimation* fast = Make("fast");
    // Two frames count 2 * 0.25 = 0.5 s for this player, so after four it stands at its end.
    fast->timeScale = 2;
    normal->SetAnimation(0, "reach", false);
    fast->SetAnimation(0, "reach", false);
    Frames(2);
    EXPECT_FLOAT_EQ(normal->time(), 0.25f);
    EXPECT_FLOAT_EQ(fast->time(), 0.5f);
    Frames(2);
    EXPECT_FALSE(fast->isPlaying()) << "the fast one is done in half the time";
    EXPECT_TRUE(normal->isPlaying());

    Time::SetTimeScale(0.5f);
    // Both frames now count half: 0.5 + 2 * 0.125 * 0.5 = 0.625.
    Frames(2);
    EXPECT_FLOAT_EQ(normal->time(), 0.625f);
}

TEST_F(SkeletonTest, StopHoldsThePoseAndPlayResumes)
{
    SkeletonAnimation* s = Make();
    s->SetAnimation(0, "reach", false);
    Frames(2);
    s->Stop();
    Frames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    // Play goes on from 0.25 because the clip was stopped midway; after its end the same call
    // starts it over.
    s->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
}

TEST_F(SkeletonTest, UnknownClipsAndTracksAreRefusedAndChangeNothing)
{
    SkeletonAnimation* s = Make();
    ASSERT_TRUE(s->SetAnimation(0, "blink", true));
    Frames(1);
    EXPECT_FALSE(s->SetAnimation(0, "Tut99", true));
    EXPECT_TRUE(Logged("Tut99"));
    // The clip exists, so it is track 1 that is refused.
    EXPECT_FALSE(s->SetAnimation(1, "reach", false));
    EXPECT_FALSE(s->AddAnimation(0, "nothing", false));
    EXPECT_EQ(s->currentClip()->name, "blink");
    EXPECT_TRUE(s->isPlaying());
    // Still the one frame from before the refused calls: nothing was rewound.
    EXPECT_FLOAT_EQ(s->time(), 0.125f);

    // A player with no skeleton at all refuses too, and its steps do nothing.
    auto* empty = GameObject::Create("empty")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(empty->SetAnimation(0, "reach", false));
    empty->Play();
    Frames(1);
    EXPECT_EQ(empty->currentClip(), nullptr);
    EXPECT_EQ(empty->part("arm"), nullptr);
}

TEST_F(SkeletonTest, ChangingClipPutsPartsItDoesNotKeyBackToTheirSetUpPose)
{
    SkeletonAnimation* s = Make();
    s->SetAnimation(0, "blink", true);
    Frames(2);
    ASSERT_FLOAT_EQ(s->part("lamp")->transform()->localPosition().x, 0.5f);
    s->SetAnimation(0, "reach", false);
    // The set-up values come back inside SetAnimation, before a frame runs. Without this the lamp
    // would stay at x = 0.5 and half faded, since "reach" has no keys for it.
    EXPECT_FLOAT_EQ(s->part("lamp")->transform()->localPosition().x, 0);
    EXPECT_FLOAT_EQ(s->part("lamp")->transform()->localPosition().y, 3);
    EXPECT_FLOAT_EQ(s->part("lamp")->transform()->localScale().x, 2);
    EXPECT_FLOAT_EQ(s->partRenderer("lamp")->color.a, 1);
}

TEST_F(SkeletonTest, QueuedClipFollowsWithTheLeftoverTime)
{
    SkeletonAnimation* s = Make();
    std::vector<std::string> done;
    s->onComplete = [&](const std::string& clip) { done.push_back(clip); };
    s->SetAnimation(0, "reach", false);
    ASSERT_TRUE(s->AddAnimation(0, "blink", true));
    Frames(3);
    // One large step crosses the end; frames of 0.125 s would land on it exactly and leave nothing
    // over.
    s->Advance(0.75f); // 1.125 s: the first clip ends and the next one is 0.125 s in
    EXPECT_EQ(done, std::vector<std::string>{"reach"});
    EXPECT_EQ(s->currentClip()->name, "blink");
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->part("lamp")->transform()->localPosition().x, 0.25f);
    EXPECT_NEAR(s->time(), 0.125f, 1e-6f);
}

TEST_F(SkeletonTest, ACompletionCallbackMayStartTheNextClip)
{
    SkeletonAnimation* s = Make();
    // The callback changes the clip while the player is still inside its own step. The name check
    // matters: "blink" completes as well, and without the check it would be started again each
    // time.
    s->onComplete = [s](const std::string& clip)
    {
        if (clip == "reach")
            s->SetAnimation(0, "blink", false);
    };
    s->SetAnimation(0, "reach", false);
    // The first clip ends with no time left over, so the new one stands at 0 and must not be
    // marked finished by the step that started it.
    Frames(8);
    EXPECT_EQ(s->currentClip()->name, "blink");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    Frames(4);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SkeletonTest, FaultyDataIsLoggedAndLeftOutWithoutACrash)
{
    // NaN compares false with every number, so such a key has no place in an order by time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* s = GameObject::Create("faulty")->AddComponent<SkeletonAnimation>();
    // Where a name is used twice, the first entry stays: the checks below would see x = -7 or a
    // duration of 5 if the later one won.
    s->Setup({
        .parts = {{.name = "a"}, {.name = "a", .position = {9, 9}}, {.name = "b", .parent = "ghost"}, {.name = ""}},
        .clips = {{.name = "go",
                   .duration = 1,
                   .parts = {{.part = "ghost", .alpha = {{.time = 0, .value = 0}}},
                             // Out of order and one key without a time: sorted, the bad one dropped.
                             {.part = "a",
                              .position = {{.time = 1, .value = {4, 0}},
                                           {.time = nan, .value = {99, 99}},
                                           {.time = 0, .value = {0, 0}}}},
                             {.part = "a", .position = {{.time = 0, .value = {-7, 0}}}}}},
                  {.name = "go", .duration = 5},
                  {.name = "bad", .duration = -2}},
    });
    EXPECT_TRUE(Logged("duplicate"));
    EXPECT_TRUE(Logged("ghost"));
    EXPECT_TRUE(Logged("bad duration"));
    EXPECT_TRUE(Logged("second track"));
    EXPECT_EQ(s->part("b")->transform()->parent(), s->transform()) << "an unknown parent means the root";
    // The clip "bad" is kept despite its negative duration, which then acts as no length.
    EXPECT_EQ(s->clips().size(), 2u);

    ASSERT_TRUE(s->SetAnimation(0, "go", false));
    Frames(2);
    // 4 * 0.25 = 1 holds if the keys were sorted, the NaN key is gone and the second track of "a"
    // is ignored.
    EXPECT_FLOAT_EQ(s->part("a")->transform()->localPosition().x, 1);
    EXPECT_FLOAT_EQ(s->currentClip()->duration, 1);

    // A clip of no length ends at once, and a looping one just holds.
    int completions = 0;
    s->onComplete = [&](const std::string&) { ++completions; };
    s->SetAnimation(0, "bad", false);
    Frames(1);
    EXPECT_EQ(completions, 1);
    // Wrapping by a length of zero has to be avoided here, and the clip must not be stopped
    // either.
    s->SetAnimation(0, "bad", true);
    Frames(3);
    EXPECT_TRUE(s->isPlaying());

    // A part destroyed from outside is skipped from then on.
    Destroy(s->part("a"));
    Frames(1);
    // "go" keys the destroyed part, so the player has to notice that it is gone before posing it.
    s->SetAnimation(0, "go", true);
    Frames(2);
    EXPECT_EQ(s->part("a"), nullptr);
}
