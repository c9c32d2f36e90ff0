// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale (a shared value).
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace eng
{

// Nine-slice borders in texture pixels.
struct SpriteBorder
{
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite
{
  public:
    // rect is in pixels of the texture with the origin at the texture's BOTTOM-LEFT; it is
    // clamped to the texture. pivot is normalised within the rect (0.5, 0.5 = centre).
    // Null (and a log line) without a texture or for an empty rect.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, float pixelsPerUnit = 100.0f);

    std::string name;

    const TexturePtr& texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }
    // Same as rect(): the sprite's rectangle inside its texture.
    const Rect& textureRect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_ppu; }
    const SpriteBorder& border() const { return m_border; }
    // Local bounds in world units; the pivot is the local origin.
    Bounds bounds() const;
    // Corners of the rect in 0..1 texture coordinates, origin bottom-left.
    Vector2 uvMin() const;
    Vector2 uvMax() const;

    // A tighter shape to draw the sprite with at its own size: a convex polygon, counter-
    // clockwise, in pixels of the rect (origin at its bottom-left), outside which every pixel is
    // wholly transparent. The picture is the same, with fewer pixels to draw. Fewer than three
    // points: the whole rect.
    void SetDrawnOutline(std::vector<Vector2> rectPixels) { m_drawnOutline = std::move(rectPixels); }
    const std::vector<Vector2>& drawnOutline() const { return m_drawnOutline; }

  private:
    TexturePtr m_texture;
    Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
    float m_ppu = 100.0f;
    SpriteBorder m_border;
    std::vector<Vector2> m_drawnOutline;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace eng
