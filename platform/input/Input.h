// The touch list a phone gives its game, fed by injected finger events (the SDL event pump, tests
// and automation scripts), plus the mouse-style view of the primary pointer.
// Positions are pixels from the bottom-left of the screen, y up.
#pragma once

#include "platform/core/Math.h"

#include <vector>

namespace eng
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

// One turn of a mouse wheel (or a two-finger swipe on a touchpad) over a point of the screen.
struct ScrollEvent
{
    Vector2 position; // pixels from the bottom-left
    Vector2 delta;    // wheel notches: y > 0 away from the user (towards the top of a list)
};

struct Touch
{
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0; // seconds since this finger's previous reported change
    int tapCount = 1;
};

class Input
{
  public:
    // Queue a finger event; it shows in the touch list from the next BeginFrame. Events for one
    // finger are kept in order, so a finger that goes down and up between two frames still
    // reports Began in one frame and Ended in the next.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 pos);

    // Turn the queued events into this frame's touch list. Called once at the start of a frame.
    static void BeginFrame();

    static int touchCount();
    // The i-th touch of this frame, 0 <= i < touchCount(); out of range gives a Canceled touch
    // with fingerId -1.
    static Touch GetTouch(int i);
    static bool touchSupported();

    // The primary pointer (finger 0, else the first touch of the frame) seen as mouse button 0.
    // Other buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    // Queue a wheel turn; it shows in scrollEvents() from the next BeginFrame.
    static void InjectScroll(Vector2 pos, Vector2 delta);
    // This frame's wheel turns, oldest first.
    static const std::vector<ScrollEvent>& scrollEvents();

    // The device back key (the phone's back button; Escape on a desktop keyboard). A press queued
    // by the window's event pump, a script or a test shows as backKeyPressed() for exactly the
    // frame after it, the way a touch's Began does; several presses between two frames count once.
    static void InjectBackKey();
    static bool backKeyPressed();

    // Forget every touch and queued event (tests; also on losing focus).
    static void Reset();
};

} // namespace eng
