/*
 * Compares the object's mark with kThisBuild in Awake; an unmarked (Invalid) object stays active.
 */
#include "framework/Platform.h"

#include "platform/core/GameObject.h"

namespace fw
{

void Platform::Awake()
{
    if (m_osType != OS::Invalid && m_osType != kThisBuild)
        gameObject()->SetActive(false);
}

} // namespace fw
