// Motions of a cuttable object while the player aims, the random choice among alternative
// motions, the holder that slides each object in and out, and the menu icon wiggle.
#pragma once

#include "framework/Motion.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <vector>

namespace game
{

class ObjectBehaviour : public eng::Component
{
  public:
    // Multiplies the speed of every motion; 1 during play, raised by the endless mode's score.
    static inline float ExtraSpeedFactor = 0;
    int m_groupID = -1;
    bool m_randomDir = false;

  protected:
    // +1 or -1 drawn from the game's random source.
    static float RandomSign();
};

class MovObjBehaviour : public ObjectBehaviour
{
  public:
    eng::Vector3 m_dir;
    float m_speed = 0;

  protected:
    void OnEnable() override;
    void Update() override;
};

class SinObjBehaviour : public ObjectBehaviour
{
  public:
    eng::Vector3 m_dir;
    eng::Vector2 m_speed;

  protected:
    void OnEnable() override;
    void Update() override;
};

class RotObjBehaviour : public ObjectBehaviour
{
  public:
    float m_speed = 1; // turns per second

  protected:
    void OnEnable() override;
    void Update() override;
};

class RotLimitObjBehaviour : public ObjectBehaviour
{
  public:
    eng::Vector2 m_angle; // x: centre angle, y: amplitude
    float m_speed = 1;

  protected:
    void OnEnable() override;
    void Update() override;
};

class CircleObjBehaviour : public ObjectBehaviour
{
  public:
    float m_speed = 1;
    float m_radius = 0.5f;

  protected:
    void Update() override;
};

struct ObjectBehaviourGroup
{
    int m_groupID = -1;
    std::vector<ObjectBehaviour*> m_objs;
    void Random();
};

// Enables one motion of each alternative group each time the object is shown.
class ObjectBehaviourRandom : public eng::Component
{
  protected:
    void OnEnable() override;
};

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

class MenuIconBehaviour : public eng::Component
{
  public:
    static constexpr float TIMER = 3.0f;
    float m_timer = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace game
