#include "screens/SnapItem.h"

#include "platform/core/GameObject.h"

namespace game
{

void SnapItem::Awake() { m_originalScale = transform()->localScale(); }

void SnapItem::Update()
{
    // Applied whenever the factor moves, so an item that comes back to 1 is drawn full size.
    if (m_scaleFactor != m_appliedFactor)
    {
        transform()->SetLocalScale(m_originalScale * m_scaleFactor);
        m_appliedFactor = m_scaleFactor;
    }
}

} // namespace game
