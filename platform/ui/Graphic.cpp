/*
 * Works out what a drawable element needs from its own fields and from the state its canvas writes
 * into it: the tinted colour, the matrix to the screen and the answer to a hit test. Hit tests run
 * backwards, taking the screen point into local units and passing it to ContainsLocal, which
 * subclasses may override.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace eng
{

RectTransform* Graphic::rectTransform() const
{
    if (RectTransform* rt = m_rect.Get())
        return rt;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
        rt = gameObject()->AddComponent<RectTransform>();
    m_rect = rt;
    return rt;
}

Color Graphic::finalColor() const
{
    return {color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a * m_groupAlpha};
}

Affine2 Graphic::localToScreen() const
{
    const RectTransform* rt = rectTransform();
    return m_canvas ? m_canvas->screenMatrix() * rt->localToCanvas() : rt->localToScreen();
}

bool Graphic::IsRaycastable() const { return raycastTarget && m_depth >= 0 && m_groupBlocks && isActiveAndEnabled(); }

bool Graphic::HitTest(Vector2 screen) const
{
    // Cheap rejections first: this runs for every graphic of a canvas on every touch.
    if (!raycastTarget || m_depth < 0 || !m_groupBlocks || (m_clipped && !m_clip.Contains(screen)))
        return false;
    if (!IsRaycastable())
        return false;
    Affine2 inv;
    // A matrix with no inverse, such as one scaled to zero, leaves the graphic without area, so it
    // takes no touch.
    if (!localToScreen().Invert(inv))
        return false;
    return ContainsLocal(inv.Apply(screen));
}

bool Graphic::ContainsLocal(Vector2 local) const { return rectTransform()->rect().Contains(local); }

void Graphic::Awake() { rectTransform(); }

void Graphic::OnDisable()
{
    if (m_canvas)
        m_canvas->Forget(this);
}

} // namespace eng
