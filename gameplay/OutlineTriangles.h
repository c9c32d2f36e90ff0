// The triangles of an uncut object's outline, kept with the object so every cut of it (and the
// content builder, ahead of play) triangulates the outline once only.
#pragma once

#include "gameplay/PieceMesh.h"
#include "platform/core/Component.h"

#include <vector>

namespace game
{

class OutlineTriangles : public eng::Component
{
  public:
    // The triangles of this outline, computed again only when the outline changed.
    const TriangleList& For(const std::vector<eng::Vector2>& outline)
    {
        if (outline != m_source || (m_triangles.empty() && !outline.empty()))
        {
            m_source = outline;
            m_triangles = TrianglesOf(outline);
        }
        return m_triangles;
    }

  private:
    std::vector<eng::Vector2> m_source;
    TriangleList m_triangles;
};

} // namespace game
