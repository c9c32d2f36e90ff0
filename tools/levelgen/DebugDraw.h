// Drawing for the outline check sheet: a texture with its outline laid over it, tiled with others.
#pragma once

#include "platform/geometry/PolygonOps.h"
#include "platform/image/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace levelgen
{

using Rgba = std::array<uint8_t, 4>;

// Draws straight into an image, pixel by pixel. An outline runs from DrawOutline through DrawLine
// and FillDisc down to BlendPixel, which drops pixels outside the image, so shapes may hang over
// the edge. PasteOnChecker overwrites its target area with opaque pixels, so an outline has to be
// drawn after the paste it lies on.
inline void BlendPixel(eng::Image& img, int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= img.w || y >= img.h)
        return;
    uint8_t* p = img.At(x, y);
    const int a = c[3];
    for (int k = 0; k < 3; ++k)
        p[k] = static_cast<uint8_t>((c[k] * a + p[k] * (255 - a)) / 255);
    // Keeps the larger alpha, so drawing never makes a pixel more transparent.
    p[3] = static_cast<uint8_t>(std::max<int>(p[3], a));
}

inline void FillDisc(eng::Image& img, double cx, double cy, double r, Rgba c)
{
    for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y)
        for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x)
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
                BlendPixel(img, x, y, c);
}

inline void DrawLine(eng::Image& img, eng::PointD a, eng::PointD b, double width, Rgba c)
{
    double len = std::hypot(b.x - a.x, b.y - a.y);
    // Two steps per pixel of length: a 10 px line gets 21 discs half a pixel apart. At least one
    // step, so a zero-length line does not divide by zero below.
    int steps = std::max(1, static_cast<int>(len * 2));
    for (int i = 0; i <= steps; ++i)
    {
        double t = static_cast<double>(i) / steps;
        FillDisc(img, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, width / 2, c);
    }
}

// Points in image pixels with y down.
inline void DrawOutline(eng::Image& img, const eng::PolygonD& poly, Rgba line, Rgba dots)
{
    for (size_t i = 0; i < poly.size(); ++i)
        DrawLine(img, poly[i], poly[(i + 1) % poly.size()], 1.5, line);
    // Dots come after all the lines, so no line covers them.
    for (const auto& p : poly)
        FillDisc(img, p.x, p.y, 2.5, dots);
}

// Copies `src` into `dst` at (ox, oy), over a checkerboard so transparent areas show.
inline void PasteOnChecker(eng::Image& dst, const eng::Image& src, int ox, int oy)
{
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
        {
            int dx = ox + x, dy = oy + y;
            if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h)
                continue;
            // Squares are counted from the picture's own corner, so the pattern looks the same
            // wherever it is pasted.
            uint8_t bg = ((x / 16 + y / 16) % 2) ? 205 : 235;
            const uint8_t* s = src.At(x, y);
            uint8_t* d = dst.At(dx, dy);
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((s[k] * s[3] + bg * (255 - s[3])) / 255);
            d[3] = 255;
        }
}

} // namespace levelgen
