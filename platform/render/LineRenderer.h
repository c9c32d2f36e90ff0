// Draws a polyline with widths and colours from start to end, round joins and caps.
// Positions are world positions, or local to the object when useWorldSpace is false.
#pragma once

#include "platform/render/DrawContext.h"
#include "platform/render/LineGeometry.h"
#include "platform/render/Renderer.h"

#include <span>
#include <vector>

namespace eng
{

class LineRenderer : public Renderer
{
  public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::White(), endColor = Color::White();
    int numCornerVertices = 0;
    int numCapVertices = 0;
    // Drawn stretched along the line; when null, the material's main texture (or plain colour).
    TexturePtr texture;

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // New positions are at the origin.
    void SetPositionCount(int n);
    // An index out of range is logged and ignored.
    void SetPosition(int i, Vector3 p);
    Vector3 GetPosition(int i) const;
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& positions() const { return m_positions; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }

    LineStyle style(float maxArcStep = 0) const;
    // The triangles as drawn, in the positions' space (world or local).
    const LineMesh& BuildMesh(float maxArcStep = 0);

    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;

  private:
    std::vector<Vector3> m_positions;
    LineMesh m_mesh;
    LineStyle m_builtStyle;
    bool m_dirty = true;
    std::vector<WorldVertex> m_vertices;
};

} // namespace eng
