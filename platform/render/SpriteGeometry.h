// The quads a sprite is drawn with: simple, nine-sliced or tiled to a size. A pure function,
// so the mapping from texture rectangle to UVs can be checked without drawing.
#pragma once

#include "platform/core/Math.h"

#include <vector>

namespace eng
{

class Sprite;

enum class SpriteDrawMode
{
    Simple, // the sprite at its own size
    Sliced, // borders kept, middle stretched to `size`
    Tiled,  // borders kept, middle repeated to fill `size`
};

// Local position in world units (the pivot is the origin) and UV with the origin at the
// texture's bottom-left.
struct SpriteVertex
{
    Vector2 pos;
    Vector2 uv;
};

// Appends four vertices per quad, counter-clockwise from the lower-left corner, and six indices
// (triangles 0-1-3 and 1-2-3). size is used by Sliced and Tiled only. Flips mirror about the pivot.
// A simple sprite with a drawn outline (Sprite::SetDrawnOutline) is a fan of triangles over that
// outline instead, mapped onto the texture as the quad would be.
void BuildSpriteGeometry(const Sprite& sprite, SpriteDrawMode mode, Vector2 size, bool flipX, bool flipY,
                         std::vector<SpriteVertex>& vertices, std::vector<int>& indices);

// The local box the sprite covers in that mode.
Bounds SpriteLocalBounds(const Sprite& sprite, SpriteDrawMode mode, Vector2 size);

} // namespace eng
