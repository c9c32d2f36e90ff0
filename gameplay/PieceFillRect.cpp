/*
 * Sizes a frame sprite and a fill sprite inside it that grows from one end of the frame.
 */
#include "gameplay/PieceFillRect.h"

#include "platform/render/SpriteRenderer.h"

namespace game
{

using eng::Vector2;
using eng::Vector3;

// The fill is the first child. Without one, SetSizeFactor changes nothing and returns 0.
void PieceFillRect::Awake()
{
    m_renderer = GetComponent<eng::SpriteRenderer>();
    if (transform()->childCount() > 0)
        m_childrenderer = transform()->GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
}

// Also empties the fill, so SetSizeFactor has to follow to show it again.
void PieceFillRect::SetSize(Vector2 size)
{
    if (m_renderer)
        m_renderer->size = size;
    if (m_childrenderer)
        m_childrenderer->size = {0, 0};
}

float PieceFillRect::SetSizeFactor(float f)
{
    if (!m_renderer || !m_childrenderer)
        return 0;
    const Vector2 s = m_renderer->size;
    m_childrenderer->size = {s.x, s.y * f};
    // Shifts the fill to keep one edge on the frame's: for a 2 x 4 frame, f = 0.25 and m_dir = 1,
    // the centred fill is 1 high at y = 1.5, reaching the top at 2. The result is the filled area,
    // here 2.
    m_childrenderer->transform()->SetLocalPosition({0, (s.y - s.y * f) * 0.5f * static_cast<float>(m_dir), 0});
    return s.x * s.y * f;
}

} // namespace game
