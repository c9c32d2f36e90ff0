/*
 * Measures how a touch lies against a control, so that a picker can compare several. The touch is
 * taken into the control's local units, tested against the rectangle with its optional inner
 * growth, and the gap is taken back to screen pixels.
 */
#include "screens/TouchRadius.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace game
{

eng::Rect Grow(const eng::Rect& r, const SideGrowth& g)
{
    // The origin moves by the left and bottom growth, the size by both sides. With x 0, width 100,
    // left 10 and right 20, the result is x -10, width 130.
    return {r.x - g.left, r.y - g.bottom, r.width + g.left + g.right, r.height + g.bottom + g.top};
}

eng::Rect ProperRect(const eng::Graphic& g, const TouchRadius* radius)
{
    const eng::Rect r = g.rectTransform()->rect();
    if (!radius || !radius->m_useInnerBorderOffset)
        return r;
    return Grow(r, {radius->m_innerBorderOffsetLeft, radius->m_innerBorderOffsetTop, radius->m_innerBorderOffsetRight,
                    radius->m_innerBorderOffsetBottom});
}

TouchPlace PlaceOfTouch(const eng::Graphic& g, const TouchRadius* radius, eng::Vector2 screen)
{
    const eng::Affine2 toScreen = g.localToScreen();
    eng::Affine2 toLocal;
    // A transform without an inverse, such as one of zero scale, cannot place the touch; the
    // largest distance ranks it last.
    if (!toScreen.Invert(toLocal))
        return {false, std::numeric_limits<float>::max()};
    const eng::Vector2 local = toLocal.Apply(screen);
    const eng::Rect proper = ProperRect(g, radius);
    if (proper.Contains(local))
        return {true, 0};
    // The nearest point of the control proper, measured on the screen so that controls of
    // different scales compare fairly.
    const eng::Vector2 nearest{std::clamp(local.x, proper.x, proper.xMax()),
                               std::clamp(local.y, proper.y, proper.yMax())};
    // A difference has no position, so only the linear part applies. At scale 2, a gap of 5 units
    // is 10 pixels, squared 100.
    const eng::Vector2 d = toScreen.ApplyVector(local - nearest);
    return {false, d.x * d.x + d.y * d.y};
}

} // namespace game
