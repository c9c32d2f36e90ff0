// Authoring tool: traces border points of a texture's opaque area and adds a polygon collider.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Math.h"

#include <vector>

namespace eng
{
struct Image;
}

namespace game
{

class TextureColliderMaker : public fw::AuthoredComponent
{
  public:
    bool OnValidate() override;
    // Traces `texture` (top row first, as loaded), marks the points white in it and adds a
    // polygon collider with the points in pixel coordinates (origin at the lower-left pixel).
    void GenerateColliderFromTexture(eng::Image& texture);

    // The border points in pixel coordinates (y up from the bottom row), sorted, duplicates gone.
    static std::vector<eng::Vector2> TraceBorderPoints(const eng::Image& texture);
};

} // namespace game
