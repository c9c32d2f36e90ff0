/*
 * Counts down the time of the current frame in Update and hands the next sprite to the renderer
 * when it runs out. OnEnable rewinds to frame 0, so an object hidden at the end of its run replays
 * the list when shown again. Without frames Update returns at once, so the object is not hidden.
 */
#include "framework/SpriteAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <utility>

namespace fw
{

bool SpriteAnimation::OnValidate()
{
    if (!m_validate)
        return false;
    m_validate = false;
    m_renderer = GetComponent<eng::SpriteRenderer>();
    return true;
}

void SpriteAnimation::SetFrames(std::vector<eng::SpritePtr> frames, float secondsPerFrame, bool loop)
{
    m_frames = std::move(frames);
    m_secondsPerFrame = secondsPerFrame;
    m_loop = loop;
}

void SpriteAnimation::Awake()
{
    if (m_validate)
        OnValidate();
    if (!m_renderer)
        eng::LogWarning("sprite animation on '" + gameObject()->name() + "' has no sprite renderer");
    if (m_frames.empty())
        eng::LogWarning("sprite animation on '" + gameObject()->name() + "' has no frames");
}

void SpriteAnimation::OnEnable()
{
    m_timeLeft = m_secondsPerFrame;
    m_currentFrame = 0;
    ShowFrame();
}

void SpriteAnimation::Update()
{
    if (m_frames.empty())
        return;
    m_timeLeft -= eng::Time::deltaTime();
    // A frame stays while exactly 0 is left. One call advances at most one frame and drops the
    // overshoot: at 0.1 s a frame, a 0.25 s step still moves on once.
    if (m_timeLeft >= 0)
        return;
    m_timeLeft = m_secondsPerFrame;
    if (++m_currentFrame < static_cast<int>(m_frames.size()))
    {
        ShowFrame();
        return;
    }
    m_currentFrame = 0;
    if (m_loop)
        ShowFrame();
    else
        gameObject()->SetActive(false);
}

void SpriteAnimation::ShowFrame()
{
    eng::SpriteRenderer* r = m_renderer.Get();
    if (r && m_currentFrame < static_cast<int>(m_frames.size()))
        r->sprite = m_frames[static_cast<size_t>(m_currentFrame)];
}

} // namespace fw
