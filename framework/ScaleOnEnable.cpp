#include "framework/ScaleOnEnable.h"

#include "framework/ScaleOnEnableUnscaled.h"

#include "framework/CombineEffect.h"
#include "framework/Math.h"
#include "framework/SoundPlayer.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fw
{

namespace
{

// Applies the curve at the current time, then advances it. True in the one step in which the
// timer crosses zero, which is when the object appears.
bool PopStep(eng::Transform& t, eng::Vector3 orgScale, float& timer, float amp, float dt)
{
    t.SetLocalScale(orgScale * Math::ScaleHandler2(true, 1.0f, timer, amp));
    const bool before = timer <= eng::kEpsilon;
    timer += dt;
    return before && timer > eng::kEpsilon;
}

} // namespace

void ScaleOnEnable::Awake() { m_originalScale = transform()->localScale(); }

void ScaleOnEnable::SetEffect(CombineEffect* effect) { m_effect = effect; }

void ScaleOnEnableUnscaled::SetEffect(CombineEffect* effect) { m_effect = effect; }

void ScaleOnEnable::OnEnable()
{
    m_timer = -m_delayTimer;
    transform()->SetLocalScale({0, 0, 0});
}

void ScaleOnEnable::Update()
{
    if (!PopStep(*transform(), m_originalScale, m_timer, m_amplitude, eng::Time::deltaTime()))
        return;
    if (!m_sound.empty())
        SoundPlayer::Play(m_sound, 1);
    if (CombineEffect* fx = m_effect.Get())
        fx->Play();
}

void ScaleOnEnableUnscaled::Awake() { m_originalScale = transform()->localScale(); }

void ScaleOnEnableUnscaled::OnEnable()
{
    m_timer = -m_delayTimer;
    transform()->SetLocalScale({0, 0, 0});
}

void ScaleOnEnableUnscaled::LateUpdate()
{
    // Real frame time rather than a fixed step per frame, so the pop-in lasts as long at any
    // display rate.
    if (!PopStep(*transform(), m_originalScale, m_timer, m_amplitude, eng::Time::unscaledDeltaTime()))
        return;
    if (CombineEffect* fx = m_effect.Get())
        fx->Play();
}

} // namespace fw
