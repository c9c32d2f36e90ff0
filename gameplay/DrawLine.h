// The swipe line: a straight line from where the finger went down to where it is now (or between
// two fingers), with its sounds, and snap points that pin it onto the hint line. The level
// controller drives it every frame and takes the cut when the fingers have lifted.
#pragma once

#include "gameplay/TouchControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng
{
class AudioSource;
class GameObject;
class LineRenderer;
class Transform;
} // namespace eng

namespace game
{

class LevelEvents;

class DrawLine : public eng::Component
{
  public:
    enum class State
    {
        Armed,    // waiting for a finger
        Drawing,  // a finger is down and the line follows it
        Finished, // the fingers lifted; the level controller takes the cut this frame
        Retired,  // after a successful cut: no input until re-armed
    };

    // Length of both snap points while no snap is active.
    static constexpr float SNAP_INACTIVE = 1000000.0f;

    // The authored parts. Without a line or a sound source of its own, the line uses those on
    // its object (found when it wakes).
    struct Parts
    {
        eng::GameObject* lineHolder = nullptr; // shown with the line, hidden with it
        eng::Transform* startMarker = nullptr; // the end sprites; they follow the ends
        eng::Transform* endMarker = nullptr;
        eng::LineRenderer* line = nullptr; // draws the segment
        eng::AudioSource* audio = nullptr;
        eng::AudioClipPtr downSound;
        eng::AudioClipPtr moveSound;
        int pointCount = 2;
        float width = 0.06f;
    };
    void Assemble(const Parts& parts);

    // The fingers it follows.
    const TouchControl& touch() const { return m_touch; }

    State state() const;
    // A line is being drawn.
    bool IsStarted() const { return m_started; }
    // The fingers lifted from a started line.
    bool IsDrawFinished() const { return m_isDrawFinished; }
    eng::Vector3 startPoint() const { return m_startPoint; }
    eng::Vector3 endPoint() const { return m_endPoint; }
    float GetLineLength() const { return eng::Vector3::Distance(m_startPoint, m_endPoint); }

    // The screens' answers: while a rewarded video is on screen the line ignores the fingers,
    // while a modal page is open new touches start nothing. Null: neither. Not owned.
    void SetEvents(const LevelEvents* events);

    // One frame of input; called by the level controller while touches are allowed.
    void UpdateTouch();
    // Re-arms the line; resetTouch also forgets the fingers, so one still down starts nothing.
    void Reactive(bool resetTouch);
    // Retires the line after a successful cut.
    void Deactivate();

    void ResetSnapPoints();
    // Moves the ends to p1 and p2 for this frame. With fewer than two fingers the start stays
    // pinned at p1 for the rest of the line, even when the snap is lost later.
    void SetSnapPoints(eng::Vector3 p1, eng::Vector3 p2);
    bool IsSnapPointsActivated() const;
    // Swaps the two when beginPos is farther from the line's start than from its end.
    void GetHintBeginEndPos(eng::Vector3& beginPos, eng::Vector3& endPos) const;

    // Volume of the move sound for an end that moved this far since the previous frame; 0 when
    // it moved too little to be heard.
    static float MoveSoundVolume(float moved);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    int m_pointCount = 2;
    eng::Ref<eng::GameObject> m_lineHolder;
    eng::Ref<eng::Transform> m_startMarker, m_endMarker;
    eng::Ref<eng::LineRenderer> m_line;
    float m_width = 0.06f;
    eng::Ref<eng::AudioSource> m_audio;
    eng::AudioClipPtr m_downSound;
    eng::AudioClipPtr m_moveSound;
    TouchControl m_touch;

    void StartLine();
    eng::Co Appear();
    void ShowLine(bool on);
    void SetRendererEnds(eng::Vector3 s, eng::Vector3 e);
    void PlayClip(const eng::AudioClipPtr& clip, float volume, bool oneShot);

    bool m_started = false;
    bool m_retired = false; // after a successful cut
    bool m_isDrawFinished = false;
    eng::Vector3 m_startPoint;
    eng::Vector3 m_endPoint;
    eng::Vector3 m_lastEnd; // the end at the previous frame, for the move sound
    eng::Vector3 m_snapPointStart = eng::Vector3::One() * SNAP_INACTIVE;
    eng::Vector3 m_snapPointEnd = eng::Vector3::One() * SNAP_INACTIVE;
    eng::CoroutineHandle m_appear;
    const LevelEvents* m_events = nullptr;
};

} // namespace game
