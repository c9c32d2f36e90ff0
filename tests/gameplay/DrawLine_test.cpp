// The swipe line driven the way the level controller drives it: its states, the late
// appearance, the move sound, snapping and the hint end ordering.
#include "framework/SoundPlayer.h"
#include "framework/SoundSwitches.h"
#include "gameplay/DrawLine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"

#include "GestureFixture.h"

#include <cstdint>
#include <vector>

using namespace game;

using eng::TouchPhase;
using eng::Vector2;
using eng::Vector3;

namespace
{

// Callers mostly pass only x and y; z is then 0 and is checked as well, so the line must stay in
// the plane z = 0.
void ExpectNear(Vector3 a, Vector3 b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A tenth of a second of a constant level: 4410 samples at 44100 a second, one channel. The tests
// tell clips apart by name, not by content.
eng::AudioClipPtr Clip(const char* name)
{
    return eng::AudioClip::Create(name, std::vector<int16_t>(4410, 1000), 44100, 1);
}

// Stands in for the level controller. Each frame a hook resets the snap, lets the test set a new
// one and then updates the line, while tests feed touches with Step and read the state, the
// renderer and the play log.
struct DrawLineTest : gesture_test::GestureScene
{
    DrawLine* line = nullptr;
    eng::LineRenderer* lr = nullptr;
    eng::GameObject* holder = nullptr;
    // Runs each frame before the line's update, where the controller snaps to the hint.
    std::function<void()> snap;

    void SetUp() override
    {
        GestureScene::SetUp();
        // Nothing is heard in silent mode, but plays are still entered in the log that the sound
        // test reads.
        eng::Audio::Init(eng::AudioOutputMode::Silent);
        eng::Audio::ClearPlayLog();
        AddCamera();
        eng::GameObject* go = eng::GameObject::Create("SwipeLine");
        lr = go->AddComponent<eng::LineRenderer>();
        go->AddComponent<eng::AudioSource>();
        holder = eng::GameObject::Create("LineHolder");
        // Added after the renderer and the audio source, so both are already on the object when
        // the line component arrives.
        line = go->AddComponent<DrawLine>();
        line->Assemble({.lineHolder = holder, .downSound = Clip("down"), .moveSound = Clip("move")});
        line->Reactive(true);
        // The level controller's order: reset the snap, maybe snap again, then the touches.
        AddHook(
            [this]
            {
                // A snap therefore lasts one frame unless it is set again, and it is cleared
                // before the touches are read, which lets the line go back to the fingers.
                if (line->IsStarted())
                    line->ResetSnapPoints();
                if (snap)
                    snap();
                line->UpdateTouch();
            });
    }
    void TearDown() override
    {
        // The switch is global and one test turns it off, so it is put back for whichever test
        // runs next.
        fw::SoundSwitches::SetSoundOn(true);
        GestureScene::TearDown();
    }
    // One touch event and the frame that handles it. Tests that need two events in the same frame
    // call Touch directly and step afterwards.
    void Step(int id, TouchPhase phase, Vector2 world)
    {
        Touch(id, phase, world);
        Frames();
    }
    // Both the renderer and the holder object must be on; either one being off counts as hidden.
    bool Shown() const { return lr->enabled() && holder->activeSelf(); }
    // Empties the log as it reads it, so each call returns only the sounds played since the last
    // one.
    std::vector<eng::PlayRecord> TakeSounds()
    {
        std::vector<eng::PlayRecord> r = eng::Audio::PlayLog();
        eng::Audio::ClearPlayLog();
        return r;
    }
};

} // namespace

TEST_F(DrawLineTest, OneFingerDrawsAFinishedLineAndTheControllerRetiresOrRearmsIt)
{
    EXPECT_EQ(line->state(), DrawLine::State::Armed);
    Step(0, TouchPhase::Began, {-1, 0});
    EXPECT_EQ(line->state(), DrawLine::State::Drawing);
    ExpectNear(line->startPoint(), {-1, 0}, "start on the down point");
    ExpectNear(line->endPoint(), {-1, 0}, "end on the down point");
    EXPECT_FALSE(Shown()) << "hidden in the frame the finger went down";

    Step(0, TouchPhase::Moved, {0, 1});
    ExpectNear(line->endPoint(), {0, 1}, "end follows the finger");
    EXPECT_TRUE(Shown()) << "shown two frame ends after the finger went down";
    ExpectNear(lr->GetPosition(0), {-1, 0}, "renderer start");
    ExpectNear(lr->GetPosition(1), {0, 1}, "renderer end");

    Step(0, TouchPhase::Moved, {2, 1});
    Step(0, TouchPhase::Ended, {2, 1});
    EXPECT_EQ(line->state(), DrawLine::State::Finished);
    ExpectNear(line->startPoint(), {-1, 0}, "finished start");
    ExpectNear(line->endPoint(), {2, 1}, "finished end");
    // From (-1, 0) to (2, 1) is 3 across and 1 up, so the length is the root of 10, about 3.16.
    EXPECT_NEAR(line->GetLineLength(), std::sqrt(10.0f), 1e-4f);

    // A successful cut retires the line: fingers are ignored until it is re-armed.
    line->Deactivate();
    Step(0, TouchPhase::Began, {0, 0});
    EXPECT_EQ(line->state(), DrawLine::State::Retired);
    EXPECT_FALSE(line->touch().IsTouched());
    // The finger is lifted while the line is retired, so none is down when it is armed again
    // without a touch reset.
    Step(0, TouchPhase::Ended, {0, 0});
    Frames();

    line->Reactive(false);
    EXPECT_EQ(line->state(), DrawLine::State::Armed);
    EXPECT_FALSE(Shown());
    Step(0, TouchPhase::Began, {1, -1});
    EXPECT_EQ(line->state(), DrawLine::State::Drawing);
    ExpectNear(line->startPoint(), {1, -1}, "a new line starts on the new down point");
}

TEST_F(DrawLineTest, RearmingWithATouchResetForgetsAFingerStillDown)
{
    // The two passes differ only in whether re-arming also forgets the finger, and the expected
    // results are exact opposites.
    for (bool resetTouch : {false, true})
    {
        SCOPED_TRACE(resetTouch ? "Reactive(true)" : "Reactive(false)");
        // Re-armed before the line has appeared: its pending appearance must not show it.
        Step(0, TouchPhase::Began, {-2, 0});
        line->Reactive(resetTouch);
        // The finger only moves here. If it is still being tracked that is enough to start a line;
        // once forgotten, it would have to go down again.
        Step(0, TouchPhase::Moved, {1, 0});
        // Without the reset the finger still down starts the next line at once.
        EXPECT_EQ(line->IsStarted(), !resetTouch);
        // Longer than the two frame ends a line takes to appear, so an appearance left over from
        // the first line would show by now.
        Frames(3);
        EXPECT_EQ(Shown(), !resetTouch) << "no pending appearance shows a re-armed line";
        Step(0, TouchPhase::Ended, {1, 0});
        Frames();
        line->Reactive(true);
    }
}

TEST_F(DrawLineTest, DuringARewardedVideoTheLineIgnoresTheFingers)
{
    gesture_test::ScreenAnswers screens;
    // A reference into the answers object, so setting it changes what the line is told from the
    // next frame on.
    bool& video = screens.video;
    line->SetEvents(&screens);
    Step(0, TouchPhase::Began, {-1, 0});
    Step(0, TouchPhase::Moved, {0, 0});
    video = true;
    // The end stayed at (0, 0), so neither this move nor the lift after it reached the line.
    Step(0, TouchPhase::Moved, {3, 3});
    Step(0, TouchPhase::Ended, {3, 3});
    EXPECT_EQ(line->state(), DrawLine::State::Drawing) << "the lift is not seen";
    ExpectNear(line->endPoint(), {0, 0}, "the end stays");
    EXPECT_EQ(line->touch().fingerId(), 0) << "the tracker is not updated";

    // Re-arming works while the video is on; only the touches are held back.
    line->Reactive(true);
    Step(1, TouchPhase::Began, {1, 1});
    EXPECT_EQ(line->state(), DrawLine::State::Armed) << "a finger down during the video starts nothing";
}

TEST_F(DrawLineTest, TheMoveSoundPlaysByTheDistanceTheEndMoved)
{
    Step(0, TouchPhase::Began, {0, 0});
    // Takes the down sound out of the log, so the loop below counts move sounds alone.
    std::vector<eng::PlayRecord> down = TakeSounds();
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].clipName, "down");

    struct Case
    {
        float step;   // world units the finger moves in this frame
        float volume; // 0: no sound
    };
    float x = 0;
    // The expected volumes fit 0.35 plus a quarter of the step, held at 0.6: a step of 0.5 gives
    // 0.475, and a step of 2 would give 0.85 but stays at 0.6. A step of 0.03125 is too short to
    // sound.
    for (Case c : {Case{0.03125f, 0}, Case{0.0625f, 0.365625f}, Case{0.5f, 0.475f}, Case{2, 0.6f}, Case{0, 0}})
    {
        SCOPED_TRACE(c.step);
        x += c.step;
        Step(0, TouchPhase::Moved, {x, 0});
        std::vector<eng::PlayRecord> played = TakeSounds();
        if (c.volume == 0)
        {
            EXPECT_TRUE(played.empty());
            continue;
        }
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].clipName, "move");
        EXPECT_NEAR(played[0].volume, c.volume, 1e-4f);
    }

    // Small steps never add up: each frame compares with the frame before.
    for (int i = 0; i < 5; ++i)
        Step(0, TouchPhase::Moved, {x += 0.03125f, 0});
    // The five steps add up to 0.15625, well over the single step of 0.0625 that did sound.
    EXPECT_TRUE(TakeSounds().empty());

    Step(0, TouchPhase::Ended, {x, 0});
    EXPECT_FALSE(line->GetComponent<eng::AudioSource>()->isPlaying()) << "lifting stops the line's sounds";

    fw::SoundSwitches::SetSoundOn(false);
    line->Reactive(true);
    Frames();
    Step(0, TouchPhase::Began, {0, 0});
    // A step of 1 lies between two that were heard above, so the silence comes from the switch.
    Step(0, TouchPhase::Moved, {1, 0});
    EXPECT_TRUE(TakeSounds().empty()) << "the sound switch silences the line";
}

TEST_F(DrawLineTest, ASnapPinsTheStartOfAOneFingerLine)
{
    struct Case
    {
        const char* name;
        bool twoFingers;
        Vector3 startAfter; // once the snap is lost and the fingers move on
    };
    for (const Case& c : {Case{"one finger", false, {-2, 0.3f}}, Case{"two fingers", true, {-1, -1}}})
    {
        SCOPED_TRACE(c.name);
        Step(0, TouchPhase::Began, {-2, 0});
        if (c.twoFingers)
            Step(1, TouchPhase::Began, {2, 0});
        // With two fingers the second one leads the end of the line; with one finger the same
        // finger gives both the start and the end.
        Step(c.twoFingers ? 1 : 0, TouchPhase::Moved, {2, 0.1f});

        // Set from the hook, after the reset, as a snap made outside it would be cleared before
        // the line is updated.
        snap = [this] { line->SetSnapPoints({-2, 0.3f}, {2, 0.3f}); };
        Frames();
        EXPECT_TRUE(line->IsSnapPointsActivated());
        ExpectNear(line->startPoint(), {-2, 0.3f}, "snapped start");
        ExpectNear(line->endPoint(), {2, 0.3f}, "snapped end");
        ExpectNear(lr->GetPosition(1), {2, 0.3f}, "the snapped line is drawn");

        snap = nullptr;
        // Sent without a step of its own, so both fingers move in the same frame.
        if (c.twoFingers)
            Touch(0, TouchPhase::Moved, {-1, -1});
        Step(c.twoFingers ? 1 : 0, TouchPhase::Moved, {1, 2});
        EXPECT_FALSE(line->IsSnapPointsActivated());
        // A lone finger has nothing to set the start again, so the snapped start stays. With two
        // fingers the first one takes the start back to where it is, (-1, -1).
        ExpectNear(line->startPoint(), c.startAfter, "start after the snap is lost");
        ExpectNear(line->endPoint(), {1, 2}, "the end follows the finger again");

        Touch(0, TouchPhase::Ended, {0, 0});
        Touch(1, TouchPhase::Ended, {0, 0});
        Frames(2);
        line->Reactive(true);
    }
}

TEST_F(DrawLineTest, HintEndsAreOrderedByTheLinesStart)
{
    Step(0, TouchPhase::Began, {0, 0});
    Step(0, TouchPhase::Moved, {4, 0});
    ASSERT_TRUE(line->IsStarted());
    struct Case
    {
        const char* name;
        Vector3 begin, end;
        bool swapped;
    };
    // The line runs from (0, 0) to (4, 0). A begin at (3, 1) is about 3.16 from its start and 1.41
    // from its end, so the ends are swapped; (1, 1) is the mirror case. From (2, 5) both distances
    // are equal, and a tie keeps the given order.
    for (const Case& c :
         {Case{"begin nearer the end", {3, 1}, {0, 1}, true}, Case{"begin nearer the start", {1, 1}, {4, 1}, false},
          Case{"begin as far from both", {2, 5}, {2, -5}, false}})
    {
        SCOPED_TRACE(c.name);
        Vector3 b = c.begin, e = c.end;
        // Both arguments are read and written, so the loop passes copies and keeps the case's own
        // values to compare with.
        line->GetHintBeginEndPos(b, e);
        EXPECT_EQ(b, c.swapped ? c.end : c.begin);
        EXPECT_EQ(e, c.swapped ? c.begin : c.end);
    }
}
