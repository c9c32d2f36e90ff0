// A triangle mesh as plain data: vertices, texture coordinates, triangles and colours.
// UVs have their origin at the texture's bottom-left. A shared value (MeshPtr).
#pragma once

#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace eng
{

class Mesh
{
  public:
    static std::shared_ptr<Mesh> Create(std::string name = {});

    std::string name;

    // Empties every list and the bounds.
    void Clear();

    // Setting the vertices also recalculates the bounds.
    void SetVertices(std::vector<Vector3> v);
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    void SetUVs(std::vector<Vector2> uv) { m_uv = std::move(uv); }
    const std::vector<Vector2>& uv() const { return m_uv; }
    void SetColors(std::vector<Color> c) { m_colors = std::move(c); }
    const std::vector<Color>& colors() const { return m_colors; }
    // Three indices per triangle, each naming a vertex. A list that is not a multiple of three or
    // names a missing vertex is refused (false, a log line, the old triangles kept).
    bool SetTriangles(std::vector<int> t);
    const std::vector<int>& triangles() const { return m_triangles; }

    void RecalculateBounds();
    // Every normal faces the camera (0, 0, -1): the meshes here are flat.
    void RecalculateNormals();
    const std::vector<Vector3>& normals() const { return m_normals; }
    const Bounds& bounds() const { return m_bounds; }

  private:
    std::vector<Vector3> m_vertices;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<int> m_triangles;
    std::vector<Vector3> m_normals;
    Bounds m_bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace eng
