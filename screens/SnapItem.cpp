#include "screens/SnapItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace game
{

void SnapItem::Awake()
{
    m_rectTM = GetComponent<eng::RectTransform>();
    m_TM = transform();
    m_orgScale = transform()->localScale();
}

void SnapItem::Update()
{
    // Applied whenever the factor moves, so an item that comes back to 1 is drawn full size.
    if (m_scaleFactor != m_appliedFactor)
    {
        transform()->SetLocalScale(m_orgScale * m_scaleFactor);
        m_appliedFactor = m_scaleFactor;
    }
    m_timeSinceSelected = m_isCurrItem ? m_timeSinceSelected + eng::Time::deltaTime() : 0;
}

} // namespace game
