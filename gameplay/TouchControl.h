// Follows up to two fingers for the swipe line and turns their screen positions into world
// positions in the plane of the level objects. One finger draws from where it went down to where
// it is; with two fingers the first holds the start and the second the end.
#pragma once

#include "platform/core/Math.h"

#include "platform/input/Input.h"

#include <span>
#include <vector>

namespace game
{

class LevelEvents;

class TouchControl
{
  public:
    // Distance in front of the camera at which screen points are taken into the world: the
    // cutting scene's camera stands 10 units before the objects' plane.
    static constexpr float TOUCH_DEPTH = 10;

    // The screens' answers (is a modal page open?); null: none is. Not owned.
    void SetEvents(const LevelEvents* events) { m_events = events; }

    // The fingers followed (-1: none), where the first one came down and where it is now (world).
    int fingerId() const { return m_fingerID; }
    int secondFingerId() const { return m_fingerID2; }
    eng::Vector3 startPos() const { return m_touchStartPos; }
    eng::Vector3 currentPos() const { return m_touchCurrPos; }
    // The line's start is held here from now on (a snap onto the hint line pins it).
    void PinStart(eng::Vector3 start) { m_touchStartPos = start; }

    // Reads this frame's touches. True when there was no touch, when a touch on the interface
    // was dropped, or when the last tracked finger lifted now; false otherwise.
    bool OnUpdate();
    // The same on a given touch list.
    bool OnUpdate(std::span<const eng::Touch> touches);

    bool IsTouched() const { return m_fingerID != -1 || m_fingerID2 != -1; }
    bool IsTwoHand() const { return m_fingerID != -1 && m_fingerID2 != -1; }
    void ResetMe();

    // The main camera's screen-to-world conversion of (pos.x, pos.y, dis); without a camera the
    // screen point itself in the z = 0 plane.
    static eng::Vector3 GetWorldPos(eng::Vector3 pos, float dis);

  private:
    // Whether a new touch belongs to the interface: a control is selected or a modal page is open.
    bool InterfaceHasTouch() const;

    const LevelEvents* m_events = nullptr;
    int m_fingerID = -1;
    int m_fingerID2 = -1;
    eng::Vector3 m_touchStartPos;
    eng::Vector3 m_touchCurrPos;
    std::vector<eng::Touch> m_touches; // this frame's list, storage kept between frames
};

} // namespace game
