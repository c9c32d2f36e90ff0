/*
 * On each enable, gathers the object's motions by group number and, in each group, enables one
 * drawn at random and disables the others.
 */
#include "gameplay/ObjectBehaviourRandom.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace game
{

using eng::Time;
using eng::Vector3;

void ObjectBehaviourGroup::Random()
{
    if (m_objs.empty())
        return;
    const int r = eng::Random::Range(0, static_cast<int>(m_objs.size()));
    for (size_t i = 0; i < m_objs.size(); ++i)
        m_objs[i]->SetEnabled(static_cast<int>(i) == r);
}

void ObjectBehaviourRandom::OnEnable()
{
    std::vector<ObjectBehaviourGroup> groups;
    for (ObjectBehaviour* b : gameObject()->GetComponents<ObjectBehaviour>())
    {
        // Motions left at the default group -1 have no alternatives, so their enabled state stays
        // untouched.
        if (b->group() == -1)
            continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.m_groupID == b->group(); });
        if (it == groups.end())
        {
            groups.push_back({b->group(), {}});
            // push_back may reallocate and invalidate the iterator, so it is taken afresh.
            it = groups.end() - 1;
        }
        it->m_objs.push_back(b);
    }
    for (auto& g : groups)
        g.Random();
}

} // namespace game
