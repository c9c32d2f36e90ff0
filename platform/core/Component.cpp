/*
 * Joins a component to its object's state, passing enable changes to Lifecycle and timed sequences
 * to the scheduler with itself as owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"

namespace eng
{

Component::~Component() = default;

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

void Component::SetEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    Lifecycle::EnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const
{
    // False from the moment destruction is requested, even while the component still exists.
    return m_enabled && !m_destroyRequested && m_gameObject && m_gameObject->activeInHierarchy();
}

CoroutineHandle Component::StartCoroutine(Co co)
{
    // Only the object's state counts: a disabled component on an active object can still start a
    // sequence.
    if (!m_gameObject || !m_gameObject->activeInHierarchy())
    {
        LogWarning("a timed sequence cannot start on the inactive object '" +
                   (m_gameObject ? m_gameObject->name() : std::string("?")) + "'");
        return {};
    }
    return CoroutineScheduler::Get().Start(this, std::move(co));
}

void Component::StopCoroutine(CoroutineHandle h) { CoroutineScheduler::Get().Stop(h); }
void Component::StopAllCoroutines() { CoroutineScheduler::Get().StopAllOf(this); }

} // namespace eng
