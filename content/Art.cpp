/*
 * Supplies the sprites that the interface and effects are built from. Icon wraps an image file;
 * the other functions compute an RGBA byte buffer pixel by pixel, hand it to a texture and wrap
 * that in a sprite. Shapes without parameters are drawn on the first call and kept in a
 * function-local static, so later callers get the same sprite, while those taking colours or sizes
 * build a new texture on every call. Edges are smoothed by turning a pixel centre's distance from
 * the outline into alpha.
 */
#include "content/Art.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game
{

namespace art
{

// Gives null when the picture can't be loaded, so callers have to allow for that.
eng::SpritePtr Icon(const std::string& name, float worldSize)
{
    eng::TexturePtr tex = eng::Texture::Load("ui/icons/" + name + ".png");
    if (!tex)
        return nullptr;
    // Pixels per unit come from the width alone, so the height follows the picture's proportions:
    // 128 pixels at a worldSize of 2 gives 64 per unit. worldSize must not be zero.
    return eng::Sprite::Create(tex, static_cast<float>(tex->width()) / worldSize);
}

eng::SpritePtr Gradient(eng::Color top, eng::Color bottom)
{
    const int w = 4, h = 256;
    std::vector<uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y)
    {
        // Dividing by h - 1 makes both ends exact: row 0 is pure top, row 255 pure bottom. The
        // channels are cast unclamped below, so both colours must stay within 0..1.
        const eng::Color c = eng::Color::Lerp(top, bottom, static_cast<float>(y) / (h - 1));
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &px[(y * w + x) * 4];
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            // The gradient is opaque whatever alpha the two colours carry.
            p[3] = 255;
        }
    }
    auto tex = eng::Texture::Create(w, h, px.data(), "gradient");
    // Neighbouring rows differ by less than a step of 8-bit colour, so the nearest row looks the
    // same as a blend of two, and the software GPU fetches one row instead of blending two.
    tex->SetFilterMode(eng::FilterMode::Point);
    // At one pixel per unit the sprite measures 4 by 256 units, so users scale it to the area they
    // fill.
    return eng::Sprite::Create(tex, eng::Rect{0, 0, float(w), float(h)}, {0.5f, 0.5f}, 1.0f);
}

eng::SpritePtr RoundedRect()
{
    static eng::SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    const int n = 64;
    const float r = 24;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // The nearest point of the rectangle inset by r. Along a straight side only one axis
            // is clamped, so the distance runs square to that side; in a corner both are, which
            // gives the arc.
            const float cx = std::clamp(x + 0.5f, r, n - r), cy = std::clamp(y + 0.5f, r, n - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // A one-pixel ramp centred on the outline: with r = 24, a distance of 23.5 gives 1, 24
            // gives 0.5 and 24.5 gives 0.
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    auto tex = eng::Texture::Create(n, n, px.data(), "rounded-rect");
    // The border equals the corner radius, so slicing keeps the arcs whole and stretches only the
    // 16 pixels between them.
    sprite = eng::Sprite::Create(tex, eng::Rect{0, 0, float(n), float(n)}, {0.5f, 0.5f}, 100.0f,
                                 eng::SpriteBorder{r, r, r, r});
    return sprite;
}

eng::SpritePtr SoftDot()
{
    static eng::SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Squaring the falloff softens the rim: halfway out, 0.5 becomes 0.25.
            p[3] = static_cast<uint8_t>(a * a * 255);
        }
    sprite = eng::Sprite::Create(eng::Texture::Create(n, n, px.data(), "soft-dot"), 64.0f);
    return sprite;
}

eng::SpritePtr Disc()
{
    static eng::SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    const int n = 128;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
            const float a = std::clamp(n / 2.0f - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    sprite = eng::Sprite::Create(eng::Texture::Create(n, n, px.data(), "disc"), 100.0f);
    return sprite;
}

namespace
{

// A w x h rounded card: `fill` inside a `border` rim, corners of radius r.
std::vector<uint8_t> FramedPixels(eng::Color fill, eng::Color border, int w, int h, float r, float rim)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Needs w and h of at least 2 * r, since clamp requires its lower bound not to exceed
            // the upper.
            const float cx = std::clamp(x + 0.5f, r, w - r), cy = std::clamp(y + 0.5f, r, h - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            // With r = 30 and rim = 7 the change from fill to border is centred on distance 23.
            const float inner = std::clamp(r - rim - d + 0.5f, 0.0f, 1.0f); // 1 inside the rim
            const eng::Color c = eng::Color::Lerp(border, fill, inner);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            // The colour's own alpha is multiplied in, so a translucent fill can sit inside an
            // opaque rim.
            p[3] = static_cast<uint8_t>(a * c.a * 255);
        }
    return px;
}

constexpr float kFrameRadius = 30, kFrameRim = 7;

} // namespace

eng::SpritePtr FramedRect(eng::Color fill, eng::Color border)
{
    const int n = 96;
    const float r = kFrameRadius;
    const std::vector<uint8_t> px = FramedPixels(fill, border, n, n, r, kFrameRim);
    auto tex = eng::Texture::Create(n, n, px.data(), "framed-rect");
    // Two pixels more than the radius keep the whole curve and its smoothing inside the
    // unstretched corners, leaving 32 of 96 pixels to stretch.
    return eng::Sprite::Create(tex, eng::Rect{0, 0, float(n), float(n)}, {0.5f, 0.5f}, 100.0f,
                               eng::SpriteBorder{r + 2, r + 2, r + 2, r + 2});
}

// Drawn at its final pixel size with no slicing border, at 100 pixels per unit: a width of 300
// gives 3 units. Both sides must be at least 60 pixels, twice the frame radius.
eng::SpritePtr FramedCard(eng::Color fill, eng::Color border, int width, int height)
{
    const std::vector<uint8_t> px = FramedPixels(fill, border, width, height, kFrameRadius, kFrameRim);
    auto tex = eng::Texture::Create(width, height, px.data(), "framed-card");
    return eng::Sprite::Create(tex, eng::Rect{0, 0, float(width), float(height)}, {0.5f, 0.5f}, 100.0f);
}

eng::SpritePtr Pill()
{
    static eng::SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    const int w = 320, h = 40;
    const float r = h / 2.0f;
    std::vector<uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Only x needs clamping, because the height is exactly 2 * r and the inset rectangle
            // shrinks to a line at y = r.
            const float cx = std::clamp(x + 0.5f, r, w - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - r);
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &px[(y * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    sprite = eng::Sprite::Create(eng::Texture::Create(w, h, px.data(), "pill"), 100.0f);
    return sprite;
}

eng::SpritePtr Rays()
{
    static eng::SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    const int n = 256, rays = 12;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            const float d = std::hypot(dx, dy) / (n / 2.0f);
            const float angle = std::atan2(dy, dx) * rays / 2;
            // Scaling and shifting the cosine flattens it at both ends: above about 0.81 a ray is
            // full, below about 0.19 the gap is empty.
            const float ray = std::clamp(std::cos(angle) * 1.6f - 0.3f, 0.0f, 1.0f);
            // Reaches zero at the inscribed circle, so the texture's square outline doesn't show.
            const float fade = std::clamp(1 - d, 0.0f, 1.0f);
            const float glow = std::clamp(1 - d * 2.2f, 0.0f, 1.0f);
            // The glow ends at about 0.45 of the radius and fills the gaps near the centre; the
            // clamp is needed because ray and glow together can exceed 1 there.
            const float a = std::clamp(ray * fade * fade + glow * glow * 0.8f, 0.0f, 1.0f);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = 255;
            p[1] = 246;
            p[2] = 214;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    sprite = eng::Sprite::Create(eng::Texture::Create(n, n, px.data(), "rays"), 100.0f);
    return sprite;
}

} // namespace art

} // namespace game
