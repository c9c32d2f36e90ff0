// The holder of the level object: slides each object in, and out again when asked.
#pragma once

#include "framework/Motion.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace game
{

// The object holder: slides the live object in, and out again when asked.
class ObjectHolder : public eng::Component
{
  public:
    // The authored tuning: where the object hides (from its place), and how it slides.
    struct Parts
    {
        eng::Vector3 hideOffset;
        fw::Motion::MotionSettings moveSettings;
    };
    void Assemble(const Parts& parts);

    void SlideIn() { gameObject()->SetActive(true); }
    void MoveOut(float delayTimer);
    bool IsStartedAndFinished() const { return m_moveStarted && m_stateTimer > 1.15f; }
    // The object's place lies this far below where it was authored; it eases towards a new
    // depth a little every frame.
    float sink() const { return m_offset.y; }
    void EaseSinkTowards(float depth);
    void ClearSink() { m_offset = {}; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    eng::Vector3 m_hideOffset;
    fw::Motion::MotionSettings m_moveSettings;
    float m_stateTimer = 0;
    bool m_moveStarted = false;
    eng::Vector3 m_originalPosition;
    eng::Vector3 m_originalScale{1, 1, 1};
    bool m_out = false;
    float m_outTimer = 0;
    eng::Vector3 m_offset;
};

} // namespace game
