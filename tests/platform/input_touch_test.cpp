// The touch list built from injected finger events, frame by frame, and the primary pointer.
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace
{
using P = TouchPhase;

// Injects finger events, begins a frame, and compares the touches and the mouse button state that
// the input layer then reports. Most sequences are table rows: each frame lists the events
// injected before it and the touches and pointer state expected after it. Separate tests cover
// deltas, tap counts, pointer position, reset and the back key. Input state is static, so the
// fixture resets it around every test.
struct Ev
{
    int id;
    P phase;
    float x, y;
};

// Positions are compared exactly, which works because the expected coordinates are the injected
// ones, with no arithmetic between.
struct Seen
{
    int id;
    P phase;
    float x, y;
    bool operator==(const Seen&) const = default;
};

// The primary pointer seen as mouse button 0: "down" (pressed this frame), "held", "up"
// (released this frame) or "none".
struct Frame
{
    std::vector<Ev> before; // injected before this frame begins
    std::vector<Seen> touches;
    std::string mouse;
};

struct Case
{
    const char* name;
    std::vector<Frame> frames;
};

const char* PhaseName(P p)
{
    switch (p)
    {
    case P::Began:
        return "Began";
    case P::Moved:
        return "Moved";
    case P::Stationary:
        return "Stationary";
    case P::Ended:
        return "Ended";
    case P::Canceled:
        return "Canceled";
    }
    return "?";
}

// GoogleTest uses this to print a mismatch readably; it must share the namespace of the type to be
// found.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << "{" << s.id << " " << PhaseName(s.phase) << " (" << s.x << "," << s.y << ")}";
}

// Folds the three button queries into one word. The press frame must report both pressed and held,
// and the release frame must no longer report held. Any other mix gives a word that no table row
// expects, so the comparison fails.
std::string MouseState()
{
    const bool d = Input::GetMouseButtonDown(0), h = Input::GetMouseButton(0), u = Input::GetMouseButtonUp(0);
    if (d && h && !u)
        return "down";
    if (!d && h && !u)
        return "held";
    if (!d && !h && u)
        return "up";
    if (!d && !h && !u)
        return "none";
    return "inconsistent";
}

class InputTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Time::Reset();
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }

    // Advances the clock and then the input, in that order, so touch times are measured against
    // the new frame. Inject events before calling it.
    static void Step(float dt = 1.0f / 60)
    {
        Time::BeginFrame(dt);
        Input::BeginFrame();
    }
};

// A finger shows one phase per frame, so events that do not fit wait for later frames. In the
// first row both Began and Ended arrive before frame 1: frame 1 shows Began at (10, 20), frame 2
// Ended at (12, 22), frame 3 nothing. Moves merge to the last position, and a move to the same
// place counts as Stationary. When finger 0 lifts while finger 1 stays, the pointer reports "up"
// and then "held" for finger 1, without a new "down".
const std::vector<Case> kCases = {
    {"DownAndUpBetweenFramesShowsBeganThenEnded",
     {{{{0, P::Began, 10, 20}, {0, P::Ended, 12, 22}}, {{0, P::Began, 10, 20}}, "down"},
      {{}, {{0, P::Ended, 12, 22}}, "up"},
      {{}, {}, "none"}}},
    {"MovesWithinAFrameCoalesceAndStillFingersAreStationary",
     {{{{0, P::Began, 0, 0}}, {{0, P::Began, 0, 0}}, "down"},
      {{{0, P::Moved, 5, 0}, {0, P::Moved, 10, 0}}, {{0, P::Moved, 10, 0}}, "held"},
      {{}, {{0, P::Stationary, 10, 0}}, "held"},
      {{{0, P::Moved, 10, 0}}, {{0, P::Stationary, 10, 0}}, "held"},
      {{{0, P::Ended, 11, 0}}, {{0, P::Ended, 11, 0}}, "up"},
      {{}, {}, "none"}}},
    {"ABeganTouchKeepsItsDownPointAndMovesNextFrame",
     {{{{0, P::Began, 1, 1}, {0, P::Moved, 9, 9}}, {{0, P::Began, 1, 1}}, "down"},
      {{}, {{0, P::Moved, 9, 9}}, "held"}}},
    {"TwoFingersKeepTheirOrderAndThePointerFallsBackToTheFirstTouch",
     {{{{0, P::Began, 0, 0}}, {{0, P::Began, 0, 0}}, "down"},
      {{{1, P::Began, 100, 100}, {0, P::Moved, 5, 5}}, {{0, P::Moved, 5, 5}, {1, P::Began, 100, 100}}, "held"},
      {{{0, P::Ended, 5, 5}}, {{0, P::Ended, 5, 5}, {1, P::Stationary, 100, 100}}, "up"},
      {{}, {{1, P::Stationary, 100, 100}}, "held"},
      {{{1, P::Ended, 90, 90}}, {{1, P::Ended, 90, 90}}, "up"},
      {{}, {}, "none"}}},
    {"ASecondFingerAloneIsThePrimaryPointer",
     {{{{3, P::Began, 7, 8}}, {{3, P::Began, 7, 8}}, "down"},
      {{{3, P::Canceled, 7, 8}}, {{3, P::Canceled, 7, 8}}, "up"}}},
    {"CancelReportsOnceThenTheTouchIsGone",
     {{{{0, P::Began, 4, 4}}, {{0, P::Began, 4, 4}}, "down"},
      {{{0, P::Canceled, 6, 6}}, {{0, P::Canceled, 6, 6}}, "up"},
      {{}, {}, "none"}}},
    {"LiftAndTouchAgainBetweenFramesSpreadsOverFrames",
     {{{{0, P::Began, 0, 0}}, {{0, P::Began, 0, 0}}, "down"},
      {{{0, P::Ended, 0, 0}, {0, P::Began, 50, 50}, {0, P::Ended, 51, 51}}, {{0, P::Ended, 0, 0}}, "up"},
      {{}, {{0, P::Began, 50, 50}}, "down"},
      {{}, {{0, P::Ended, 51, 51}}, "up"},
      {{}, {}, "none"}}},
    {"EventsOfFingersThatAreNotDownAreIgnored",
     {{{{2, P::Moved, 1, 1}, {2, P::Ended, 1, 1}, {4, P::Canceled, 1, 1}}, {}, "none"},
      {{{2, P::Began, 3, 3}}, {{2, P::Began, 3, 3}}, "down"}}},
    {"ASecondDownWithoutAnUpIsAMove",
     {{{{0, P::Began, 0, 0}}, {{0, P::Began, 0, 0}}, "down"}, {{{0, P::Began, 8, 0}}, {{0, P::Moved, 8, 0}}, "held"}}},
};

TEST_F(InputTest, InjectedSequencesGiveThePerFrameTouchList)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The fixture's set-up runs once for the whole table, so each row has to clear what the
        // previous one left; some rows end with a finger still down.
        Input::Reset();
        for (size_t f = 0; f < c.frames.size(); ++f)
        {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            for (const Ev& e : c.frames[f].before)
                Input::InjectTouch(e.id, e.phase, {e.x, e.y});
            Step();
            std::vector<Seen> seen;
            for (int i = 0; i < Input::touchCount(); ++i)
            {
                const Touch t = Input::GetTouch(i);
                seen.push_back({t.fingerId, t.phase, t.position.x, t.position.y});
            }
            // Compares the order as well as the contents, so a finger changing its index between
            // frames is noticed.
            EXPECT_EQ(seen, c.frames[f].touches);
            EXPECT_EQ(MouseState(), c.frames[f].mouse);
        }
    }
}

TEST_F(InputTest, DeltasCountFromThePreviousFrame)
{
    Input::InjectTouch(0, P::Began, {10, 10});
    Step(0.1f);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    Input::InjectTouch(0, P::Moved, {13, 10});
    Input::InjectTouch(0, P::Moved, {15, 14});
    Step(0.1f);
    Touch t = Input::GetTouch(0);
    // Both moves count together: (15, 14) minus last frame's (10, 10) is (5, 4).
    EXPECT_EQ(t.deltaPosition, Vector2(5, 4));
    EXPECT_NEAR(t.deltaTime, 0.1f, 1e-5f);

    Step(0.1f); // still
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    Input::InjectTouch(0, P::Ended, {16, 14});
    Step(0.1f);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.deltaPosition, Vector2(1, 0));
    EXPECT_NEAR(t.deltaTime, 0.2f, 1e-5f); // since its last change, two frames back
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp)
{
    // Both events are queued at once, so the first step shows Began, where the count is read, and
    // the second shows Ended. Without the second step the next tap would start while this one is
    // still in the list.
    auto tap = [](Vector2 at)
    {
        Input::InjectTouch(0, P::Began, at);
        Input::InjectTouch(0, P::Ended, at);
        Step();
        const int count = Input::GetTouch(0).tapCount;
        Step();
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    EXPECT_EQ(tap({105, 100}), 2);
    EXPECT_EQ(tap({300, 100}), 1); // too far away
    // The place stays the same for the next tap, so only the pause can restart the count.
    Step(0.5f);
    EXPECT_EQ(tap({300, 100}), 1); // too late
}

TEST_F(InputTest, PointerPositionAndOutOfRangeTouches)
{
    EXPECT_TRUE(Input::touchSupported());
    Input::InjectTouch(1, P::Began, {40, 50});
    Input::InjectTouch(0, P::Began, {20, 30});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(20, 30)); // finger 0 wins over the first touch
    Input::InjectTouch(0, P::Ended, {25, 35});
    Step();
    // The first step still lists the lifted finger as Ended; only after the second is it gone and
    // the pointer on finger 1.
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 50));
    Input::InjectTouch(1, P::Ended, {41, 51});
    Step();
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(41, 51)); // the last place stays

    // With no touches left, index 0 is out of range too. Such an index yields a touch with finger
    // id -1 rather than a failure.
    for (int i : {-1, 0, 5})
        EXPECT_EQ(Input::GetTouch(i).fingerId, -1) << i;
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, ResetForgetsTouchesAndQueuedEvents)
{
    Input::InjectTouch(0, P::Began, {1, 1});
    Step();
    Input::InjectTouch(0, P::Ended, {1, 1});
    // Drops both the finger that is down and its queued Ended, so the next frame shows no release
    // either.
    Input::Reset();
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(MouseState(), "none");
}

} // namespace

// The back key, like a touch's Began, is seen in exactly the frame after it was pressed; two
// presses between frames are one, and Reset drops a queued press.
TEST_F(InputTest, BackKeyShowsForOneFrame)
{
    Input::InjectBackKey();
    EXPECT_FALSE(Input::backKeyPressed()); // not before the frame begins
    Input::InjectBackKey();
    Input::BeginFrame();
    EXPECT_TRUE(Input::backKeyPressed());
    // Had the two presses been queued separately, the second would show up here.
    Input::BeginFrame();
    EXPECT_FALSE(Input::backKeyPressed());

    Input::InjectBackKey();
    Input::Reset();
    Input::BeginFrame();
    EXPECT_FALSE(Input::backKeyPressed());
}
