// Mesh drawing.
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace eng
{

// Looks up the object's MeshFilter on each call, so a swapped mesh shows at the next draw without
// any notice. Without a mesh or vertices, the bounds shrink to a point at the object's position.
// Draw merges the mesh's separate lists into one vertex list and leaves the placement to the
// object's matrix.
Bounds MeshRenderer::bounds() const
{
    auto* f = gameObject()->GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->vertices().empty())
        return {transform()->position(), {}};
    return WorldBounds(f->mesh->bounds());
}

void MeshRenderer::Draw(DrawContext& ctx)
{
    auto* f = gameObject()->GetComponent<MeshFilter>();
    if (!f || !f->mesh)
        return;
    const Mesh& mesh = *f->mesh;
    const auto& pos = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const auto& tri = mesh.triangles();
    if (pos.empty() || tri.size() < 3)
        return;
    const MaterialPtr& mat = sharedMaterial();
    const Color tint = mat ? mat->color : Color::White();
    // A list counts only if it has one entry per vertex; a shorter or longer one is ignored as a
    // whole, which also keeps the indexing below in range.
    const bool hasUv = uv.size() == pos.size(), hasColor = col.size() == pos.size();
    m_vertices.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i)
        m_vertices[i] = {pos[i], hasColor ? Tint(col[i], tint) : tint, hasUv ? uv[i] : Vector2{}};
    const Texture* tex = mat && mat->mainTexture ? mat->mainTexture.get() : nullptr;
    ctx.Draw(tex, mat ? mat->blendMode : BlendMode::Alpha, m_vertices.data(), static_cast<int>(m_vertices.size()),
             tri.data(), static_cast<int>(tri.size()), &transform()->localToWorldMatrix());
}

} // namespace eng
