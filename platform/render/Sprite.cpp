// Sprite construction and its derived values.
#include "platform/render/Sprite.h"

#include "platform/core/Log.h"

namespace eng
{

// Checks and repairs the inputs once, at creation, so the bounds and UV methods can divide by the
// texture size and the scale without checks of their own. They work from the clamped rectangle,
// not the one passed in.
std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border)
{
    if (!texture)
    {
        LogError("cannot make a sprite without a texture");
        return nullptr;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // Both edges are clamped, not the width: x = -10 with width 30 on a 64-pixel texture leaves 0
    // to 20, and the pivot then applies to that 20-pixel rectangle.
    float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, tw), y1 = std::clamp(rect.y + rect.height, 0.0f, th);
    // Written as a negated test so that NaN edges fail it too.
    if (!(x1 > x0 && y1 > y0))
    {
        LogError("cannot make a sprite of texture '" + texture->name() + "': its rectangle is empty or outside it");
        return nullptr;
    }
    if (!(pixelsPerUnit > 0))
    {
        LogWarning("sprite of texture '" + texture->name() + "': pixels per unit must be positive, using 100");
        pixelsPerUnit = 100.0f;
    }
    auto s = std::make_shared<Sprite>();
    s->name = texture->name();
    s->m_texture = std::move(texture);
    s->m_rect = {x0, y0, x1 - x0, y1 - y0};
    s->m_pivot = pivot;
    s->m_ppu = pixelsPerUnit;
    auto nonNeg = [](float v) { return v > 0 ? v : 0.0f; };
    s->m_border = {nonNeg(border.left), nonNeg(border.bottom), nonNeg(border.right), nonNeg(border.top)};
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, float pixelsPerUnit)
{
    if (!texture)
        return Create(nullptr, Rect{});
    Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit);
}

Bounds Sprite::bounds() const
{
    const float w = m_rect.width / m_ppu, h = m_rect.height / m_ppu;
    // The centre is measured from the pivot: 200 pixels at 100 per unit with pivot x = 0 gives
    // centre 1 and extent 1, so 0 to 2.
    return {{(0.5f - m_pivot.x) * w, (0.5f - m_pivot.y) * h, 0}, {w * 0.5f, h * 0.5f, 0}};
}

Vector2 Sprite::uvMin() const { return {m_rect.x / m_texture->width(), m_rect.y / m_texture->height()}; }

Vector2 Sprite::uvMax() const { return {m_rect.xMax() / m_texture->width(), m_rect.yMax() / m_texture->height()}; }

} // namespace eng
