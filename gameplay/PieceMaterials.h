// The materials that cut pieces draw with, one per picture: every piece cut from objects with the
// same picture shares one material. The slicer of a scene owns them; a material goes when the
// last piece using it goes, so the pictures of levels played long ago are not kept alive.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace eng
{
struct Material;
class SpriteRenderer;
} // namespace eng

namespace game
{

class PieceMaterials
{
  public:
    // The material for pieces of `renderer`'s picture: the one its earlier pieces still use, or
    // a new one with the renderer's shader.
    std::shared_ptr<eng::Material> For(const eng::SpriteRenderer& renderer);
    // How many materials pieces use now.
    size_t size() const;

  private:
    std::vector<std::weak_ptr<eng::Material>> m_made;
};

} // namespace game
