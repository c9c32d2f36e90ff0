/*
 * Turns finger input into a two-ended line and reports when it is complete. UpdateTouch starts the
 * line on the first touch, moves its ends while the touch lasts and marks it finished on release;
 * it stays so until Reactive re-arms it or Deactivate retires it. Snap points, while active,
 * replace the finger positions as the ends. The end points are the shared state: UpdateTouch and
 * the snap methods write them, and LateUpdate pushes the latest values to the renderer and
 * markers.
 */
#include "gameplay/DrawLine.h"

#include "gameplay/LevelEvents.h"

#include "framework/SoundPlayer.h"
#include "framework/SoundSwitches.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>

namespace game
{

using eng::Vector3;

namespace
{
constexpr float MOVE_SOUND_MIN = 0.05f; // world units the end must move in a frame to be heard
constexpr float SNAP_ACTIVE_BELOW = 100000.0f;
} // namespace

DrawLine::State DrawLine::state() const
{
    // Retired outranks the other flags, since Deactivate leaves m_started and m_isDrawFinished as
    // they were.
    if (m_retired)
        return State::Retired;
    if (!m_started)
        return State::Armed;
    return m_isDrawFinished ? State::Finished : State::Drawing;
}

float DrawLine::MoveSoundVolume(float moved)
{
    const float m = std::clamp(moved, 0.0f, 1.0f);
    // A move of 0.5 gives 0.35 + 0.125 = 0.475; moves of 1 or more all give 0.6, and 0.04 is
    // silent.
    return m >= MOVE_SOUND_MIN ? 0.35f + 0.25f * m : 0.0f;
}

void DrawLine::Assemble(const Parts& parts)
{
    m_lineHolder = parts.lineHolder;
    m_startMarker = parts.startMarker;
    m_endMarker = parts.endMarker;
    // A null line or sound source keeps what is already held, so Awake can fill a gap from this
    // object.
    if (parts.line)
        m_line = parts.line;
    if (parts.audio)
        m_audio = parts.audio;
    m_downSound = parts.downSound;
    m_moveSound = parts.moveSound;
    m_pointCount = parts.pointCount;
    m_width = parts.width;
}

void DrawLine::Awake()
{
    if (!m_line)
        m_line = GetComponent<eng::LineRenderer>();
    if (!m_audio)
        m_audio = GetComponent<eng::AudioSource>();
    if (eng::LineRenderer* lr = m_line.Get())
        lr->SetPositionCount(std::max(m_pointCount, 2));
    ShowLine(false);
    m_started = false;
    ResetSnapPoints();
}

void DrawLine::ShowLine(bool on)
{
    if (eng::LineRenderer* lr = m_line.Get())
        lr->SetEnabled(on);
    // Hiding our own object would stop the line for good; only a separate holder is hidden.
    if (eng::GameObject* holder = m_lineHolder.Get(); holder && holder != gameObject())
        holder->SetActive(on);
}

void DrawLine::SetRendererEnds(Vector3 s, Vector3 e)
{
    eng::LineRenderer* lr = m_line.Get();
    if (!lr)
        return;
    if (lr->positionCount() < 2)
        lr->SetPositionCount(2);
    lr->SetPosition(0, s);
    lr->SetPosition(1, e);
}

void DrawLine::PlayClip(const eng::AudioClipPtr& clip, float volume, bool oneShot)
{
    eng::AudioSource* audio = m_audio.Get();
    if (!audio || !clip || !fw::SoundSwitches::SoundIsOn() || !audio->isActiveAndEnabled())
        return;
    if (oneShot)
    {
        audio->PlayOneShot(clip, volume);
        return;
    }
    // The move sound replaces the source's clip and restarts it, whereas a one-shot leaves the
    // source's own clip in place.
    audio->SetVolume(volume);
    audio->SetClip(clip);
    audio->Play();
}

void DrawLine::Reactive(bool resetTouch)
{
    m_isDrawFinished = false;
    m_started = false;
    m_retired = false;
    // An appearance still pending would show the re-armed line before any finger is down.
    StopCoroutine(m_appear);
    m_appear = {};
    ShowLine(false);
    ResetSnapPoints();
    if (resetTouch)
        m_touch.ResetMe();
}

void DrawLine::Deactivate()
{
    // The renderer is not hidden here; Reactive does that.
    m_retired = true;
    ResetSnapPoints();
}

void DrawLine::SetEvents(const LevelEvents* events)
{
    m_events = events;
    m_touch.SetEvents(events);
}

void DrawLine::UpdateTouch()
{
    // Returning before the touch update leaves a line in progress as it is, so a video does not
    // finish it.
    if (m_retired || (m_events && m_events->VideoOnScreen()))
        return;
    m_touch.OnUpdate();

    Vector3 s = m_startPoint, e = m_endPoint;
    const bool touched = m_touch.IsTouched();
    if (touched && m_started)
    {
        if (IsSnapPointsActivated())
        {
            s = m_snapPointStart;
            e = m_snapPointEnd;
        }
        else
        {
            s = m_touch.startPos();
            e = m_touch.currentPos();
        }
        m_startPoint = s;
        m_endPoint = e;
        // Measured against the previous frame's end, so a resting finger is silent and a jump onto
        // a snap point is heard like a move.
        if (const float v = MoveSoundVolume(Vector3::Distance(e, m_lastEnd)); v > 0)
            PlayClip(m_moveSound, v, false);
        m_lastEnd = e;
    }
    else if (touched)
    {
        StartLine();
        // The ends sit on the fingers from the first frame, so nothing ever reads the previous
        // line's points.
        s = m_startPoint;
        e = m_endPoint;
    }
    else if (m_started)
    {
        // m_started stays set, so state() reads Finished rather than Armed.
        m_isDrawFinished = true;
        if (eng::AudioSource* audio = m_audio.Get())
            audio->Stop();
    }
    m_startPoint = s;
    m_endPoint = e;
    SetRendererEnds(s, e);
}

void DrawLine::StartLine()
{
    m_started = true;
    m_lastEnd = m_touch.currentPos();
    if (eng::LineRenderer* lr = m_line.Get())
    {
        lr->SetPositionCount(std::max(m_pointCount, 2));
        for (int i = 0; i < lr->positionCount(); ++i)
            lr->SetPosition(i, m_touch.startPos());
        lr->SetWidth(m_width);
    }
    PlayClip(m_downSound, 1, true);
    ResetSnapPoints();
    StopCoroutine(m_appear);
    m_appear = gameObject()->activeInHierarchy() ? StartCoroutine(Appear()) : eng::CoroutineHandle{};
}

eng::Co DrawLine::Appear()
{
    co_await eng::EndOfFrame();
    co_await eng::EndOfFrame();
    m_appear = {};
    ShowLine(true);
}

void DrawLine::ResetSnapPoints()
{
    // Both ends return to the finger positions at once, so no reader sees the old snapped ends.
    m_snapPointStart = m_snapPointEnd = Vector3::One() * SNAP_INACTIVE;
    m_startPoint = m_touch.startPos();
    m_endPoint = m_touch.currentPos();
    SetRendererEnds(m_startPoint, m_endPoint);
}

void DrawLine::SetSnapPoints(Vector3 p1, Vector3 p2)
{
    m_snapPointStart = m_startPoint = p1;
    m_snapPointEnd = m_endPoint = p2;
    SetRendererEnds(p1, p2);
    if (!m_touch.IsTwoHand())
        m_touch.PinStart(p1);
}

bool DrawLine::IsSnapPointsActivated() const
{
    // Inactive points measure about 1.73 million each, 3.46 million together, far over the limit,
    // so no separate flag is needed.
    return m_snapPointStart.Magnitude() + m_snapPointEnd.Magnitude() < SNAP_ACTIVE_BELOW;
}

void DrawLine::GetHintBeginEndPos(Vector3& beginPos, Vector3& endPos) const
{
    // For a line from x = 0 to x = 4 and a hint beginning at x = 4, the distances are 4 and 0, so
    // the hint is swapped; equal distances keep the order.
    if (Vector3::Distance(beginPos, m_startPoint) > Vector3::Distance(beginPos, m_endPoint))
        std::swap(beginPos, endPos);
}

void DrawLine::LateUpdate()
{
    SetRendererEnds(m_startPoint, m_endPoint);
    // The markers move only here, so they take the last ends set before this call.
    if (eng::Transform* t = m_startMarker.Get())
        t->SetPosition(m_startPoint);
    if (eng::Transform* t = m_endMarker.Get())
        t->SetPosition(m_endPoint);
}

} // namespace game
