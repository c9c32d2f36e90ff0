/*
 * Reads the notch flag in Start and sets both variants' active state from it; either reference may
 * be empty.
 */
#include "framework/NotchVariants.h"

#include "framework/NotchMarker.h"

namespace fw
{

void NotchVariants::Start()
{
    const bool notched = NotchMarker::IsNotched();
    if (eng::GameObject* d = m_defaultObj.Get())
        d->SetActive(!notched);
    if (eng::GameObject* n = m_notchedObj.Get())
        n->SetActive(notched);
}

} // namespace fw
