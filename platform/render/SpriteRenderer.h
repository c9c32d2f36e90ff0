// Draws a sprite on its object: tint, flips, and simple / sliced / tiled drawing to a size.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteGeometry.h"

#include <vector>

namespace eng
{

class SpriteRenderer : public Renderer
{
  public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // The drawn size in local units, for Sliced and Tiled.
    Vector2 size{1, 1};

    // Local bounds of what is drawn (the sprite's, or the size's in the sized modes).
    Bounds localBounds() const;
    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;

  private:
    std::vector<SpriteVertex> m_quads;
    std::vector<int> m_indices;
};

} // namespace eng
