// Sprite quads, built axis by axis: each axis is cut into spans (position range + UV range),
// and every pair of an x span and a y span is one quad.
#include "platform/render/SpriteGeometry.h"

#include "platform/render/Sprite.h"

#include <cmath>

namespace eng
{

namespace
{

struct Span
{
    float p0, p1, uv0, uv1;
};

constexpr int kMaxTiles = 256;

// One axis. rectPx: the rect's length in pixels; lo/hi: border pixels; texPx: texture length;
// uvLo/uvHi: the rect in UVs; target: the drawn length in units; origin: where it starts.
void AxisSpans(SpriteDrawMode mode, float rectPx, float lo, float hi, float texPx, float uvLo, float uvHi, float ppu,
               float target, float origin, std::vector<Span>& out)
{
    out.clear();
    if (mode == SpriteDrawMode::Simple)
    {
        out.push_back({origin, origin + rectPx / ppu, uvLo, uvHi});
        return;
    }
    if (target <= 0)
        return;
    // Borders larger than the rect are cut back to it.
    if (lo + hi > rectPx)
    {
        float k = rectPx / (lo + hi);
        lo *= k;
        hi *= k;
    }
    float loU = lo / ppu, hiU = hi / ppu;
    // Borders that do not fit the drawn size shrink together.
    if (loU + hiU > target)
    {
        float k = target / (loU + hiU);
        loU *= k;
        hiU *= k;
    }
    const float uvMidLo = uvLo + lo / texPx, uvMidHi = uvHi - hi / texPx;
    const float midStart = origin + loU, midEnd = origin + target - hiU;
    if (loU > 0)
        out.push_back({origin, midStart, uvLo, uvMidLo});
    if (midEnd > midStart)
    {
        const float tile = (rectPx - lo - hi) / ppu;
        if (mode == SpriteDrawMode::Sliced || tile <= 0)
        {
            out.push_back({midStart, midEnd, uvMidLo, uvMidHi});
        }
        else
        {
            float len = midEnd - midStart;
            float step = std::max(tile, len / kMaxTiles);
            for (float p = midStart; p < midEnd - 1e-6f; p += step)
            {
                float e = std::min(p + step, midEnd);
                float frac = (e - p) / step;
                out.push_back({p, e, uvMidLo, uvMidLo + (uvMidHi - uvMidLo) * frac});
            }
        }
    }
    if (hiU > 0)
        out.push_back({midEnd, origin + target, uvMidHi, uvHi});
}

} // namespace

Bounds SpriteLocalBounds(const Sprite& sprite, SpriteDrawMode mode, Vector2 size)
{
    if (mode == SpriteDrawMode::Simple)
        return sprite.bounds();
    Vector2 s{std::max(0.0f, size.x), std::max(0.0f, size.y)};
    Vector2 piv = sprite.pivot();
    return {{(0.5f - piv.x) * s.x, (0.5f - piv.y) * s.y, 0}, {s.x * 0.5f, s.y * 0.5f, 0}};
}

void BuildSpriteGeometry(const Sprite& sprite, SpriteDrawMode mode, Vector2 size, bool flipX, bool flipY,
                         std::vector<SpriteVertex>& vertices, std::vector<int>& indices)
{
    const Rect& r = sprite.rect();
    const float ppu = sprite.pixelsPerUnit();
    const Vector2 uvMin = sprite.uvMin(), uvMax = sprite.uvMax();
    const SpriteBorder& b = sprite.border();
    const float tw = static_cast<float>(sprite.texture()->width());
    const float th = static_cast<float>(sprite.texture()->height());
    const Bounds lb = SpriteLocalBounds(sprite, mode, size);
    const Vector3 mn = lb.min();
    const float w = lb.extents.x * 2, h = lb.extents.y * 2;

    thread_local std::vector<Span> xs, ys;
    AxisSpans(mode, r.width, b.left, b.right, tw, uvMin.x, uvMax.x, ppu, w, mn.x, xs);
    AxisSpans(mode, r.height, b.bottom, b.top, th, uvMin.y, uvMax.y, ppu, h, mn.y, ys);

    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    if (const std::vector<Vector2>& outline = sprite.drawnOutline();
        mode == SpriteDrawMode::Simple && outline.size() >= 3)
    {
        const int base = static_cast<int>(vertices.size());
        for (const Vector2& p : outline)
            vertices.push_back(
                {{(mn.x + p.x / ppu) * sx, (mn.y + p.y / ppu) * sy}, {(r.x + p.x) / tw, (r.y + p.y) / th}});
        for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k)
            for (int i : {0, k, k + 1})
                indices.push_back(base + i);
        return;
    }
    for (const Span& y : ys)
        for (const Span& x : xs)
        {
            int base = static_cast<int>(vertices.size());
            vertices.push_back({{x.p0 * sx, y.p0 * sy}, {x.uv0, y.uv0}});
            vertices.push_back({{x.p1 * sx, y.p0 * sy}, {x.uv1, y.uv0}});
            vertices.push_back({{x.p1 * sx, y.p1 * sy}, {x.uv1, y.uv1}});
            vertices.push_back({{x.p0 * sx, y.p1 * sy}, {x.uv0, y.uv1}});
            // Split along the upper-left to lower-right diagonal: the software renderer then sees
            // an upright quad as a rectangle and copies it instead of rasterising two triangles.
            for (int k : {0, 1, 3, 1, 2, 3})
                indices.push_back(base + k);
        }
}

} // namespace eng
