// Slide helper for menu elements: an element eases between the place it was authored at
// (shown) and a hidden place off to the side, with critically damped smoothing on game time.
// The hidden place is the authored place plus the local position of a child named "markerOut"
// (the authored place itself when there is no such child).
//
// UiMotion is stepped by its page (OnUpdate) and can mirror its hidden place with Dir;
// UiMotionAuto steps itself every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fw
{

class UiMotion : public eng::Component
{
  public:
    void Show(bool show) { m_hidden = !show; }
    bool IsShowing() const { return !m_hidden; }
    // One motion step with this frame's time.
    void OnUpdate();
    // Jumps to the hidden place, at rest.
    void ResetMe();
    eng::Vector3 GetOrgHidePosition() const { return m_originalHidePosition; }
    // Multiplies the hidden place component by component: (-1, 1, 1) slides out the other side.
    eng::Vector3 Dir() const { return m_dir; }
    void SetDir(eng::Vector3 d) { m_dir = d; }
    // Records the authored and hidden places; only the first call counts.
    void SetUp();
    // The smoothing time of the slide, in seconds.
    void SetSmoothTime(float seconds) { m_smoothDampTime = seconds; }
    // Slides on real time, not slowed or stopped with the game's (a page that stays in sight
    // under a prompt that stops the game's time).
    void SlideOnRealTime() { m_realTime = true; }
    // 0 fully hidden, 1 fully shown; the next step draws it there.
    float TransitionFactor() const { return m_transitionFactor; }
    void SetTransitionFactor(float factor) { m_transitionFactor = factor; }
    float Velocity() const { return m_velocity; }
    eng::Vector3 OriginalPosition() const { return m_originalPosition; }

  protected:
    void Awake() override { SetUp(); }

  private:
    bool m_hidden = false;
    float m_transitionFactor = 0;
    float m_velocity = 0;
    float m_smoothDampTime = 0.25f;
    eng::Vector3 m_originalPosition;
    eng::Vector3 m_originalHidePosition;
    eng::Vector3 m_dir{1, 1, 1};
    bool m_isSetUp = false;
    bool m_realTime = false;
};

} // namespace fw
