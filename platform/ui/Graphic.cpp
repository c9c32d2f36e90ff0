#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const
{
    if (!m_rect)
    {
        m_rect = GetComponent<RectTransform>();
        if (!m_rect)
            m_rect = gameObject()->AddComponent<RectTransform>();
    }
    return m_rect;
}

Color Graphic::finalColor() const
{
    return {color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a * m_groupAlpha};
}

bool Graphic::IsRaycastable() const
{
    return raycastTarget && m_depth >= 0 && m_groupBlocks && isActiveAndEnabled();
}

bool Graphic::HitTest(Vector2 screen) const
{
    if (!IsRaycastable())
        return false;
    if (m_clipped && !m_clip.Contains(screen))
        return false;
    Vector2 local;
    return rectTransform()->ScreenPointToLocal(screen, local) && ContainsLocal(local);
}

bool Graphic::ContainsLocal(Vector2 local) const { return rectTransform()->rect().Contains(local); }

void Graphic::OnDisable()
{
    if (m_canvas)
        m_canvas->Forget(this);
}

} // namespace eng
