/*
 * Moves a marker to a crossing point, gives it the picture for a good or a bad cut and switches
 * its object on until ResetPoint hides it.
 */
#include "gameplay/CrossingMarker.h"

#include "platform/render/SpriteRenderer.h"

namespace game
{

using eng::Vector2;
using eng::Vector3;

void CrossingMarker::Assemble(const Parts& parts)
{
    m_rightIcon = parts.rightIcon;
    m_wrongIcon = parts.wrongIcon;
}

bool CrossingMarker::OnValidate()
{
    m_renderer = GetComponent<eng::SpriteRenderer>();
    return true;
}

void CrossingMarker::SetPoint(Vector3 pos, bool right)
{
    transform()->SetPosition(pos);
    // Without a renderer the marker is still placed and switched on, only its picture is not set.
    if (m_renderer)
        m_renderer->sprite = right ? m_rightIcon : m_wrongIcon;
    gameObject()->SetActive(true);
}

void CrossingMarker::ResetPoint() { gameObject()->SetActive(false); }

} // namespace game
