/*
 * Counts down the time of the current frame and swaps the renderer's sprite when it runs out.
 * Enabling restarts at frame 0, and the end of the list either wraps or deactivates the object, so
 * showing it again replays from the start.
 */
#include "framework/SpriteAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace fw
{

bool SpriteAnimation::OnValidate()
{
    if (!m_validate)
        return false;
    // Clearing the flag makes later calls return early until it is set again.
    m_validate = false;
    m_spriteRender = GetComponent<eng::SpriteRenderer>();
    return true;
}

void SpriteAnimation::Awake()
{
    if (m_validate)
        OnValidate();
    if (!m_spriteRender)
        eng::LogWarning("sprite animation on '" + gameObject()->name() + "' has no sprite renderer");
    if (m_list.empty())
        eng::LogWarning("sprite animation on '" + gameObject()->name() + "' has no frames");
}

void SpriteAnimation::OnEnable()
{
    m_time = m_timer;
    m_currentFrame = 0;
    ShowFrame();
}

void SpriteAnimation::Update()
{
    if (m_list.empty())
        return;
    m_time -= eng::Time::deltaTime();
    if (m_time >= 0)
        return;
    // The overshoot is dropped and one update moves one frame at most: with 0.1 s frames, a 0.25 s
    // step still advances by one.
    m_time = m_timer;
    if (++m_currentFrame < static_cast<int>(m_list.size()))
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
    eng::SpriteRenderer* r = m_spriteRender.Get();
    if (r && m_currentFrame < static_cast<int>(m_list.size()))
        r->sprite = m_list[static_cast<size_t>(m_currentFrame)];
}

} // namespace fw
