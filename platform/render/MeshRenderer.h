// Draws the mesh of the object's MeshFilter with the material's main texture and colour.
// Vertex colours multiply the material colour; missing UVs or colours count as (0,0) and white.
#pragma once

#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace eng
{

class MeshRenderer : public Renderer
{
  public:
    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;

  private:
    std::vector<WorldVertex> m_vertices;
};

} // namespace eng
