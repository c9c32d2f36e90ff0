/*
 * Hands out one shared material per texture, remembering those it made through weak pointers so
 * that the list keeps none of them alive.
 */
#include "gameplay/PieceMaterials.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace game
{

std::shared_ptr<eng::Material> PieceMaterials::For(const eng::SpriteRenderer& renderer)
{
    const eng::SpritePtr& sprite = renderer.sprite;
    const eng::TexturePtr tex = sprite ? sprite->texture() : nullptr;
    // Drops dead entries first, so the list does not grow with textures no longer in use.
    std::erase_if(m_made, [](const std::weak_ptr<eng::Material>& m) { return m.expired(); });
    // The texture alone decides a match; the renderer's shader counts only when a new material is
    // made. Renderers without a sprite share the entry for a null texture.
    for (const std::weak_ptr<eng::Material>& made : m_made)
        if (std::shared_ptr<eng::Material> m = made.lock(); m && m->mainTexture == tex)
            return m;
    const std::string shader = renderer.sharedMaterial() ? renderer.sharedMaterial()->shader : "Sprites/Default";
    std::shared_ptr<eng::Material> m = eng::Material::Create(shader, tex, renderer.gameObject()->name() + "_sliced");
    // The list holds just a weak pointer, so the caller must keep the result or the material is
    // gone.
    m_made.push_back(m);
    return m;
}

// Counts live entries, since expired ones stay listed until the next For.
size_t PieceMaterials::size() const
{
    return static_cast<size_t>(std::count_if(m_made.begin(), m_made.end(),
                                             [](const std::weak_ptr<eng::Material>& m) { return !m.expired(); }));
}

} // namespace game
