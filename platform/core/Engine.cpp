/*
 * Runs one frame from scene loads to deferred destruction, calling the optional hooks between the
 * Lifecycle and coroutine steps. Scaled time collects in m_fixedAccumulator and is spent in fixed
 * steps, with the remainder carried to the next frame.
 */
#include "platform/core/Engine.h"

#include "platform/core/Ambient.h"
#include "platform/core/AppPause.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace eng
{

Engine& Engine::Get()
{
    static Engine e;
    return e;
}

void Engine::Step(float unscaledDt)
{
    SceneManager::Get().ProcessLoads();
    Time::BeginFrame(unscaledDt);
    if (m_hooks.input)
        m_hooks.input();
    Ambient::Update(unscaledDt);

    // Fixed steps in scaled time; at most a few per frame so a slow frame cannot spiral.
    m_fixedAccumulator += Time::deltaTime();
    const float fixedDt = Time::fixedDeltaTime();
    int steps = 0;
    while (m_fixedAccumulator >= fixedDt && steps < 8)
    {
        Time::SetInFixedStep(true);
        Lifecycle::RunFixedUpdate();
        if (m_hooks.physicsStep)
            m_hooks.physicsStep(fixedDt);
        Time::SetInFixedStep(false);
        m_fixedAccumulator -= fixedDt;
        ++steps;
    }
    // Time still owed is dropped: with a 0.02 step and 0.3 seconds due, 8 steps use 0.16 and the
    // other 0.14 is discarded.
    if (steps == 8)
        m_fixedAccumulator = 0;

    Lifecycle::RunUpdate();
    CoroutineScheduler::Get().RunFrameWaits();
    Lifecycle::RunLateUpdate();
    if (m_render && m_hooks.render)
        m_hooks.render();
    CoroutineScheduler::Get().RunEndOfFrame();
    // Comes after the end-of-frame sequences, so objects marked during the frame still exist while
    // those run.
    Lifecycle::FlushDestroyed();
    if (m_hooks.afterFrame)
        m_hooks.afterFrame();
}

void Engine::SetApplicationPaused(bool paused)
{
    if (paused == m_appPaused)
        return;
    // Set first, so a listener that reports the same state again returns at the check above.
    m_appPaused = paused;
    AppPause::Set(paused); // the services that listen for it (the advertising networks)
    Lifecycle::RunApplicationPause(paused);
    if (m_hooks.applicationPause)
        m_hooks.applicationPause(paused);
}

} // namespace eng
