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
    eng::Vector3 m_hideOffset;
    fw::Motion::MotionSettings m_movSettings;
    float m_stateTimer = 0;
    bool m_moveStarted = false;
    eng::Vector3 m_orgPos;
    eng::Vector3 m_orgScale{1, 1, 1};
    bool m_out = false;
    float m_outTimer = 0;
    eng::Vector3 m_offset;

    void StartMov() { gameObject()->SetActive(true); }
    void MoveOut(float delayTimer);
    bool IsStartedAndFinished() const { return m_moveStarted && m_stateTimer > 1.15f; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

} // namespace game
