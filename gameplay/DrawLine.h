// The swipe line: a straight line from where the finger went down to where it is now.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng {
class LineRenderer;
}

class DrawLine : public eng::Component
{
public:
    enum class State
    {
        Armed,    // waiting for a finger
        Drawing,  // a finger is down and the line follows it
        Finished, // the finger lifted; the level controller takes the cut
        Retired,  // deactivated: no input until re-armed
    };

    eng::Ref<eng::LineRenderer> m_line;
    float m_width = 0.06f;

    State m_state = State::Armed;
    bool m_started = false;        // a swipe is being drawn
    bool m_isDrawFinished = false; // the finger lifted on a finished swipe
    eng::Vector3 m_startPoint;
    eng::Vector3 m_endPoint;
    int m_fingerId = -1;

    // Re-arms the line; with resetTouch the finger that is down now is ignored until it lifts.
    void Reactive(bool resetTouch);
    void Deactivate();
    void ResetSnapPoints() {}
    // Reads the touch list; called by the level controller while input is open.
    void UpdateTouch();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool m_ignoreUntilLift = false;
    eng::Vector3 ToWorld(eng::Vector2 screen) const;
};
