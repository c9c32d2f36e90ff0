#include "framework/ParticleBudget.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>

namespace fw
{

namespace
{

// Cuts the emitters of this object and its descendants, leaving alone any subtree that has a
// trimmer of its own (it cuts its emitters itself, so none is cut twice).
void Trim(eng::GameObject& go, bool isRoot)
{
    if (!isRoot && go.GetComponent<ParticleBudget>())
        return;
    for (eng::ParticleSystem* ps : go.GetComponents<eng::ParticleSystem>())
        ps->maxParticles =
            static_cast<int>(std::floor(static_cast<float>(ps->maxParticles) * ParticleBudget::PARTICLE_DETAILS));
    for (size_t i = 0, n = go.ChildCount(); i < n; ++i)
        Trim(*go.ChildObject(i), false);
}

} // namespace

void ParticleBudget::Awake()
{
    if (m_awoken)
        return;
    m_awoken = true;
    Trim(*gameObject(), true);
}

} // namespace fw
