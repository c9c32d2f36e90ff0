// Pictures the scenes share: icons from the asset folder and a few made in code.
#pragma once

#include "platform/render/Sprite.h"

#include <string>

namespace game
{

namespace art
{
// An icon from assets/ui/icons/<name>.png at the given size in world units.
eng::SpritePtr Icon(const std::string& name, float worldSize);
// A vertical gradient for backgrounds.
eng::SpritePtr Gradient(eng::Color top, eng::Color bottom);
// A white rounded rectangle with nine-slice borders (tint it with the renderer's colour).
eng::SpritePtr RoundedRect();
// A soft round dot.
eng::SpritePtr SoftDot();
// A smooth white disc (tint it).
eng::SpritePtr Disc();
// A nine-sliced rounded card filled with `fill` inside a `border` rim.
eng::SpritePtr FramedRect(eng::Color fill, eng::Color border);
// The same card drawn whole at one size (width x height pixels, one pixel a layout unit): one
// quad to draw instead of nine, for cards that many of are on screen at once.
eng::SpritePtr FramedCard(eng::Color fill, eng::Color border, int width, int height);
// A white pill for meters (stretch it sideways).
eng::SpritePtr Pill();
// Soft light rays from the centre, for rewards.
eng::SpritePtr Rays();
} // namespace art

} // namespace game
