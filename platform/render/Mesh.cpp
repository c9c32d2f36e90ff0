// Mesh data.
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"

namespace eng
{

// Keeps mesh data as separate lists, with bounds that follow the vertices. Set the vertices before
// the triangles, since indices are checked against the vertices held at that moment. Normals are
// filled only on request.
std::shared_ptr<Mesh> Mesh::Create(std::string name)
{
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    return m;
}

void Mesh::Clear()
{
    m_vertices.clear();
    m_uv.clear();
    m_colors.clear();
    m_triangles.clear();
    m_normals.clear();
    m_bounds = {};
}

void Mesh::SetVertices(std::vector<Vector3> v)
{
    m_vertices = std::move(v);
    RecalculateBounds();
}

bool Mesh::SetTriangles(std::vector<int> t)
{
    if (t.size() % 3 != 0)
    {
        LogError("mesh '" + name + "': " + std::to_string(t.size()) + " triangle indices is not a multiple of 3");
        return false;
    }
    const int n = static_cast<int>(m_vertices.size());
    for (int i : t)
        if (i < 0 || i >= n)
        {
            LogError("mesh '" + name + "': triangle index " + std::to_string(i) + " is out of range (" +
                     std::to_string(n) + " vertices)");
            return false;
        }
    // Reached only once the whole list has passed, so a refused list changes nothing.
    m_triangles = std::move(t);
    return true;
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty())
    {
        m_bounds = {};
        return;
    }
    // Starting from the first vertex keeps the origin out of the bounds of a mesh that lies away
    // from it.
    Bounds b{m_vertices[0], {}};
    for (const Vector3& p : m_vertices)
        b.Encapsulate(p);
    m_bounds = b;
}

void Mesh::RecalculateNormals() { m_normals.assign(m_vertices.size(), Vector3{0, 0, -1}); }

} // namespace eng
