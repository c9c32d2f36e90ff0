// Finger tracking of the swipe: one and two fingers, lifts in either order, ignored fingers, and
// touches that belong to the interface.
#include "gameplay/TouchControl.h"
#include "platform/ui/EventSystem.h"

#include "GestureFixture.h"

#include <string>
#include <vector>

using namespace game;

using eng::Touch;
using eng::TouchPhase;
using eng::Vector3;

namespace
{

// Drives TouchControl with hand-built touch frames and compares the line and finger ids it tracks
// with expected values. A table of touch sequences covers the tracking rules: frames go to
// OnUpdate in order, because the tracker carries its fingers from one call to the next, and the
// resulting state is read after the last frame. The other tests add a camera to check the
// screen-to-world mapping, and an event system with a modal flag to check which touches may start
// a line. The T helper and the one-letter phase names keep a whole frame readable on one table
// row.
Touch T(int id, TouchPhase phase, float x, float y)
{
    Touch t;
    t.fingerId = id;
    t.phase = phase;
    t.position = {x, y};
    return t;
}
constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary, E = TouchPhase::Ended,
                     C = TouchPhase::Canceled;

// One call of OnUpdate: the touches passed in and the value it must return. An empty list stands
// for a frame with no finger on the screen.
struct Frame
{
    std::vector<Touch> touches;
    bool result;
};

// A sequence of frames and the state expected once the last of them has been handled. Intermediate
// positions are not compared, so a rule about a middle step needs a case that ends there.
struct TrackCase
{
    std::string name;
    std::vector<Frame> frames;
    Vector3 start, curr;
    // The tracked fingers after the last frame; -1 means the slot is free.
    int id1, id2;
};

// Without a camera, world positions are the screen points themselves.
struct TouchControlTest : gesture_test::GestureScene
{
};

} // namespace

TEST_F(TouchControlTest, FollowsOneAndTwoFingers)
{
    // When one of two fingers lifts, its last point becomes the start and the remaining finger
    // drives the end. With finger 0 at (0,0) and finger 1 at (5,5), finger 1 lifting at (6,6)
    // swaps the roles: the start jumps to (6,6), finger 0 now moves the end to (2,2), and the ids
    // become 0 and -1. A full lift returns true and leaves the positions readable, while the empty
    // frame after a cancelled touch returns true with both positions back at zero.
    const std::vector<TrackCase> cases{
        {"one finger draws from its down point to where it lifts",
         {{{T(0, B, 1, 1)}, false}, {{T(0, M, 2, 3)}, false}, {{T(0, E, 4, 5)}, true}},
         {1, 1},
         {4, 5},
         -1,
         -1},
        {"a tap starts and ends in two frames",
         {{{T(7, B, 3, 3)}, false}, {{T(7, E, 3, 3)}, true}},
         {3, 3},
         {3, 3},
         -1,
         -1},
        {"a second finger takes the end, the first then moves the start",
         {{{T(0, B, 0, 0)}, false}, {{T(0, M, 1, 0), T(1, B, 5, 5)}, false}, {{T(0, M, 2, 0), T(1, M, 6, 6)}, false}},
         {2, 0},
         {6, 6},
         0,
         1},
        {"lifting the first of two keeps its last point as the start; the other moves the end",
         {{{T(0, B, 0, 0)}, false},
          {{T(0, S, 0, 0), T(1, B, 5, 5)}, false},
          {{T(0, E, 1, 1), T(1, M, 6, 6)}, false},
          {{T(1, M, 7, 7)}, false}},
         {1, 1},
         {7, 7},
         1,
         -1},
        {"lifting the second of two first makes its last point the start",
         {{{T(0, B, 0, 0)}, false},
          {{T(0, S, 0, 0), T(1, B, 5, 5)}, false},
          {{T(0, M, 1, 1), T(1, E, 6, 6)}, false},
          {{T(0, M, 2, 2)}, false}},
         {6, 6},
         {2, 2},
         0,
         -1},
        {"the same lift with the lifting finger listed first",
         {{{T(0, B, 0, 0)}, false},
          {{T(0, S, 0, 0), T(1, B, 5, 5)}, false},
          {{T(1, E, 6, 6), T(0, M, 1, 1)}, false},
          {{T(0, M, 2, 2)}, false}},
         {6, 6},
         {2, 2},
         0,
         -1},
        {"both fingers lifting in one frame end the line between their lift points",
         {{{T(0, B, 0, 0)}, false}, {{T(0, S, 0, 0), T(1, B, 5, 5)}, false}, {{T(0, E, 1, 1), T(1, E, 6, 6)}, true}},
         {1, 1},
         {6, 6},
         -1,
         -1},
        {"a third finger is ignored",
         {{{T(0, B, 0, 0)}, false},
          {{T(0, S, 0, 0), T(1, B, 5, 5)}, false},
          {{T(0, S, 0, 0), T(1, S, 5, 5), T(2, B, 9, 9)}, false},
          {{T(0, S, 0, 0), T(1, S, 5, 5), T(2, E, 9, 8)}, false}},
         {0, 0},
         {5, 5},
         0,
         1},
        {"a finger already down when tracking begins is never picked up",
         {{{T(0, M, 1, 1)}, false}, {{T(0, E, 2, 2)}, false}},
         {0, 0},
         {0, 0},
         -1,
         -1},
        {"a cancelled touch stays tracked until no touch is left",
         {{{T(0, B, 1, 1)}, false}, {{T(0, C, 2, 2)}, false}, {{}, true}},
         {0, 0},
         {0, 0},
         -1,
         -1},
    };
    for (const TrackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new tracker for each case, so no finger or position carries over from the case before.
        TouchControl tc;
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(tc.OnUpdate(c.frames[i].touches), c.frames[i].result) << "frame " << i;
        EXPECT_EQ(tc.startPos(), c.start);
        EXPECT_EQ(tc.currentPos(), c.curr);
        EXPECT_EQ(tc.fingerId(), c.id1);
        EXPECT_EQ(tc.secondFingerId(), c.id2);
        // Both flags follow from the ids: one finger in either slot counts as touched, and two
        // hands need both slots filled.
        EXPECT_EQ(tc.IsTouched(), c.id1 != -1 || c.id2 != -1);
        EXPECT_EQ(tc.IsTwoHand(), c.id1 != -1 && c.id2 != -1);
    }
}

TEST_F(TouchControlTest, PositionsAreTakenInTheObjectsPlane)
{
    AddCamera();
    // The expected x and y have opposite signs, so swapped or mirrored axes fail here, and z must
    // come out as 0 for the touch to meet the objects.
    const Vector3 w = TouchControl::GetWorldPos({750, 250, 0}, TouchControl::TOUCH_DEPTH);
    EXPECT_NEAR(w.x, 2.5f, 1e-5f);
    EXPECT_NEAR(w.y, -2.5f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
}

TEST_F(TouchControlTest, ATouchOnTheInterfaceNeverStartsALine)
{
    eng::EventSystem* es = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject* button = eng::GameObject::Create("Button");
    // Handed to the trackers by address, so it is declared ahead of them and outlives them.
    gesture_test::ScreenAnswers screens;
    bool& modal = screens.modal;

    struct Case
    {
        const char* name;
        bool selected, modalOpen, tracked;
    };
    for (const Case& c : {Case{"empty screen", false, false, true}, Case{"on a control", true, false, false},
                          Case{"under a modal page", false, true, false}})
    {
        SCOPED_TRACE(c.name);
        es->SetSelectedGameObject(c.selected ? button : nullptr);
        modal = c.modalOpen;
        TouchControl tc;
        tc.SetEvents(&screens);
        // The touch is in its Began phase, the moment at which a selected control or an open modal
        // page can claim it.
        const bool result = tc.OnUpdate(std::vector{T(0, B, 1, 1)});
        EXPECT_EQ(tc.IsTouched(), c.tracked);
        EXPECT_EQ(result, !c.tracked) << "a dropped interface touch reports true";
        // Sliding on over the play area once the control lets go still draws nothing.
        es->SetSelectedGameObject(nullptr);
        modal = false;
        // The same finger arrives as Moved with the interface out of the way. A finger refused at
        // its Began is not picked up later, and one that was accepted stays tracked.
        tc.OnUpdate(std::vector{T(0, M, 2, 2)});
        EXPECT_EQ(tc.IsTouched(), c.tracked);
    }

    // A line being drawn goes on over controls and under a page that opens meanwhile.
    TouchControl tc;
    tc.SetEvents(&screens);
    es->SetSelectedGameObject(nullptr);
    tc.OnUpdate(std::vector{T(0, B, 1, 1)});
    // Both obstacles appear after the line has started. Neither may end it, so the next update
    // returns false and the end still follows the finger to (3,4).
    es->SetSelectedGameObject(button);
    modal = true;
    EXPECT_FALSE(tc.OnUpdate(std::vector{T(0, M, 3, 4)}));
    EXPECT_EQ(tc.currentPos(), Vector3(3, 4));
}
