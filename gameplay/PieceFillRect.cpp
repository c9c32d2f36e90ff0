/*
 * Shows a frame with a second renderer filling it from one end. Awake overwrites the frame, and
 * the fill when there is a child, so Assemble has to run after it for the authored parts to stand.
 */
#include "gameplay/PieceFillRect.h"

#include "platform/render/SpriteRenderer.h"

namespace game
{

using eng::Vector2;
using eng::Vector3;

void PieceFillRect::Awake()
{
    m_frame = GetComponent<eng::SpriteRenderer>();
    if (transform()->childCount() > 0)
        m_fill = transform()->GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
}

void PieceFillRect::Assemble(const Parts& parts)
{
    m_direction = parts.direction;
    m_frame = parts.frame;
    m_fill = parts.fill;
}

void PieceFillRect::SetSize(Vector2 size)
{
    if (m_frame)
        m_frame->size = size;
    if (m_fill)
        m_fill->size = {0, 0};
}

float PieceFillRect::SetSizeFactor(float f)
{
    if (!m_frame || !m_fill)
        return 0;
    const Vector2 s = m_frame->size;
    m_fill->size = {s.x, s.y * f};
    // Keeps the fill's end on the frame's: with height 4, f 0.25 and direction 1, a fill 1 high
    // moves up (4 - 1) * 0.5 = 1.5.
    m_fill->transform()->SetLocalPosition({0, (s.y - s.y * f) * 0.5f * static_cast<float>(m_direction), 0});
    return s.x * s.y * f;
}

} // namespace game
