/*
 * Runs a set of emitters through one cycle: Play shows the object and starts them, Update moves it
 * along with the followed object, and once no emitter is playing Update resets and hides it. Stop
 * only ends emission, so hiding still waits for Update to find every emitter finished. The emitter
 * list is filled once, by validation or by Awake, and the loops over it skip references that have
 * gone null.
 */
#include "framework/CombineEffect.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace fw
{

bool CombineEffect::OnValidate()
{
    if (!m_validate)
        return false;
    m_validate = false;
    m_particles.clear();
    for (eng::ParticleSystem* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true))
        m_particles.emplace_back(ps);
    return true;
}

void CombineEffect::Awake()
{
    // An effect built without the validation step still finds its emitters.
    if (m_validate)
        OnValidate();
}

void CombineEffect::Play(eng::Vector3 pos, eng::Transform* followObj)
{
    if (m_isPlaying)
        return;
    m_followObj = followObj;
    m_offsetPos = pos;
    transform()->SetPosition(followObj ? followObj->position() + pos : pos);
    StartEmitters();
}

void CombineEffect::Play()
{
    if (m_isPlaying)
        return;
    m_followObj.Reset();
    m_offsetPos = {};
    StartEmitters();
}

void CombineEffect::StartEmitters()
{
    // Activation comes before the loop: ResetMe leaves the object hidden, and a first activation
    // can run Awake, which fills the list read below.
    gameObject()->SetActive(true);
    m_isPlaying = true;
    for (auto& ref : m_particles)
        if (eng::ParticleSystem* ps = ref.Get())
            ps->Play();
}

void CombineEffect::Stop(bool reset)
{
    if (!m_isPlaying && !reset)
        return;
    m_isPlaying = false;
    for (auto& ref : m_particles)
        if (eng::ParticleSystem* ps = ref.Get())
            ps->Stop(false);
}

bool CombineEffect::IsAnyParticlePlaying() const
{
    for (const auto& ref : m_particles)
        if (const eng::ParticleSystem* ps = ref.Get(); ps && ps->isPlaying())
            return true;
    return false;
}

void CombineEffect::ResetMe()
{
    m_followObj.Reset();
    m_isPlaying = false;
    // Stopping as well as clearing, so the next Play starts the emitters from the beginning.
    for (auto& ref : m_particles)
        if (eng::ParticleSystem* ps = ref.Get())
            ps->Stop(true);
    gameObject()->SetActive(false);
}

void CombineEffect::Update()
{
    // m_isPlaying is not consulted, so an active object whose emitters are idle is hidden even if
    // Play was never called.
    if (!IsAnyParticlePlaying())
    {
        ResetMe();
        return;
    }
    if (eng::Transform* target = m_followObj.Get())
        transform()->SetPosition(target->position() + m_offsetPos);
}

} // namespace fw
