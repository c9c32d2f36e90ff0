// Sprite drawing.
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/DrawContext.h"

namespace eng
{

// Builds the sprite's shape in local space on each draw and leaves the world transform to the
// matrix handed to the draw context. The bounds take the same mode and size as the geometry, so
// both follow a change of either field.
Bounds SpriteRenderer::localBounds() const
{
    if (!sprite)
        return {};
    return SpriteLocalBounds(*sprite, drawMode, size);
}

Bounds SpriteRenderer::bounds() const
{
    if (!sprite)
        return {transform()->position(), {}};
    return WorldBounds(localBounds());
}

void SpriteRenderer::Draw(DrawContext& ctx)
{
    if (!sprite || !sprite->texture())
        return;
    // The builder appends, so last frame's vertices must go first; clearing keeps the capacity for
    // reuse.
    m_quads.clear();
    m_indices.clear();
    BuildSpriteGeometry(*sprite, drawMode, size, flipX, flipY, m_quads, m_indices);
    if (m_quads.empty())
        return;
    const MaterialPtr& mat = sharedMaterial();
    const Color c = mat ? Tint(color, mat->color) : color;
    thread_local std::vector<WorldVertex> verts;
    verts.clear();
    for (const SpriteVertex& v : m_quads)
        verts.push_back({{v.pos.x, v.pos.y, 0}, c, v.uv});
    ctx.Draw(sprite->texture().get(), mat ? mat->blendMode : BlendMode::Alpha, verts.data(),
             static_cast<int>(verts.size()), m_indices.data(), static_cast<int>(m_indices.size()),
             &transform()->localToWorldMatrix());
}

} // namespace eng
