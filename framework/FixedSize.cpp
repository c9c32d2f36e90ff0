/*
 * Watches the image's sprite and rescales the object when it changes, working from the scale read
 * on waking so that successive fits do not compound.
 */
#include "framework/FixedSize.h"

#include "platform/core/Transform.h"
#include "platform/ui/UiImage.h"

namespace fw
{

eng::Vector3 FixedSize::FittedScale(eng::Vector3 org, float w, float h)
{
    if (!(w > 0) || !(h > 0))
        return org;
    // A 100 x 200 sprite with org (2, 2, 1) gives (1, 2, 1).
    return {org.x * (w > h ? 1 : w / h), org.y * (w > h ? h / w : 1), org.z};
}

void FixedSize::Awake()
{
    m_image = GetComponent<eng::UiImage>();
    m_originalScale = transform()->localScale();
    if (eng::UiImage* img = m_image.Get())
        m_overrideSprite = img->sprite;
}

void FixedSize::OnEnable() { Refresh(); }

void FixedSize::LateUpdate() { Refresh(); }

void FixedSize::Refresh()
{
    eng::UiImage* img = m_image.Get();
    if (!img || img->sprite == m_overrideSprite)
        return;
    // Recorded even when null, so the same sprite coming back later is fitted again.
    m_overrideSprite = img->sprite;
    if (!m_overrideSprite)
        return;
    const eng::Rect r = m_overrideSprite->rect();
    transform()->SetLocalScale(FittedScale(m_originalScale, r.width, r.height));
}

} // namespace fw
