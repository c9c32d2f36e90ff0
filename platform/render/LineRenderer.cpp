// Line renderer: keeps its triangles until its positions or style change.
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace eng
{

// Turns a list of positions into a cached triangle mesh and submits it with the material's tint.
// The position setters mark the mesh dirty; the style fields are public and have no setters, so
// BuildMesh finds their changes by comparing with the style it last built. Draw picks the arc
// precision from the camera's zoom, gets the mesh from BuildMesh, and fills a separate vertex list
// for the device.
void LineRenderer::SetPositionCount(int n)
{
    m_positions.resize(static_cast<size_t>(std::max(0, n)));
    m_dirty = true;
}

void LineRenderer::SetPosition(int i, Vector3 p)
{
    if (i < 0 || i >= positionCount())
    {
        LogWarning("line '" + gameObject()->name() + "': position " + std::to_string(i) + " is out of range (" +
                   std::to_string(positionCount()) + " positions)");
        return;
    }
    // Writing the same value again does not force a rebuild, so callers may set positions every
    // frame.
    if (!(m_positions[static_cast<size_t>(i)] == p))
    {
        m_positions[static_cast<size_t>(i)] = p;
        m_dirty = true;
    }
}

Vector3 LineRenderer::GetPosition(int i) const
{
    return i >= 0 && i < positionCount() ? m_positions[static_cast<size_t>(i)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> points)
{
    m_positions.assign(points.begin(), points.end());
    m_dirty = true;
}

LineStyle LineRenderer::style(float maxArcStep) const
{
    return {startWidth, endWidth, startColor, endColor, numCornerVertices, numCapVertices, loop, maxArcStep};
}

const LineMesh& LineRenderer::BuildMesh(float maxArcStep)
{
    LineStyle s = style(maxArcStep);
    // The arc step is part of the style, so a change of zoom or scale also rebuilds the mesh.
    if (m_dirty || !(s == m_builtStyle))
    {
        thread_local std::vector<Vector2> pts;
        pts.clear();
        for (const Vector3& p : m_positions)
            pts.push_back(p.xy());
        BuildLineMesh(pts, s, m_mesh);
        m_builtStyle = s;
        m_dirty = false;
    }
    return m_mesh;
}

Bounds LineRenderer::bounds() const
{
    if (m_positions.empty())
        return {transform()->position(), {}};
    Bounds b{m_positions[0], {}};
    for (const Vector3& p : m_positions)
        b.Encapsulate(p);
    // Half the wider end covers the line's sides, round joins and caps. It is added before the
    // conversion to world space, so a local line's width is converted with its positions.
    const float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3{w, w, 0};
    return useWorldSpace ? b : WorldBounds(b);
}

void LineRenderer::Draw(DrawContext& ctx)
{
    if (m_positions.size() < 2)
        return;
    // Arc steps of about a pixel and a half: 90 corner vertices on a thin outline are invisible.
    float scale = 1.0f;
    if (!useWorldSpace)
    {
        Vector3 s = transform()->lossyScale();
        // The larger axis sets the precision, and the floor keeps the division below from reaching
        // zero. With 100 pixels per unit and a scale of 2, the step is 1.5 / 200 = 0.0075 local
        // units.
        scale = std::max(1e-6f, std::max(std::fabs(s.x), std::fabs(s.y)));
    }
    const LineMesh& mesh = BuildMesh(1.5f / (ctx.pixelsPerUnit() * scale));
    // Two or more positions can still coincide and leave no triangles.
    if (mesh.indices.empty())
        return;
    const MaterialPtr& mat = sharedMaterial();
    const Color tint = mat ? mat->color : Color::White();
    // Depth of the line for the vertices: the first position's z.
    const float z = m_positions[0].z;
    // Refilled on every draw, because the material's colour can change without the mesh being
    // rebuilt.
    m_vertices.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        m_vertices[i] = {{mesh.positions[i].x, mesh.positions[i].y, z}, Tint(mesh.colors[i], tint), mesh.uv[i]};
    const Texture* tex = texture ? texture.get() : (mat && mat->mainTexture ? mat->mainTexture.get() : nullptr);
    ctx.Draw(tex, mat ? mat->blendMode : BlendMode::Alpha, m_vertices.data(), static_cast<int>(m_vertices.size()),
             mesh.indices.data(), static_cast<int>(mesh.indices.size()),
             useWorldSpace ? nullptr : &transform()->localToWorldMatrix());
}

} // namespace eng
