// The stages that turn a rendered picture into a level object: centre it on the texture, keep
// only the traced shape, convert the outline to the object's local units and check it.
#pragma once

#include "platform/geometry/PolygonOps.h"
#include "platform/image/Image.h"
#include "platform/image/OutlineTrace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace levelgen
{

// Consecutive outline points must be farther apart than this, in local units.
constexpr double kMinPointGap = 0.01;

// Copies the picture onto a transparent size x size texture with its visible part centred.
// Fails when nothing is visible or the visible part does not fit within the margin.
inline std::optional<eng::Image> PlaceCentred(const eng::Image& src, int size, int margin, std::string& error)
{
    if (!src.Valid())
    {
        error = "the picture is empty";
        return std::nullopt;
    }
    int x0 = src.w, y0 = src.h, x1 = -1, y1 = -1;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (src.Alpha(x, y) > 0)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0)
    {
        error = "the picture is fully transparent";
        return std::nullopt;
    }
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    if (bw > size - 2 * margin || bh > size - 2 * margin)
    {
        error = "the picture (" + std::to_string(bw) + "x" + std::to_string(bh) + " px) does not fit a " +
                std::to_string(size) + " px texture with a " + std::to_string(margin) + " px margin";
        return std::nullopt;
    }
    eng::Image out(size, size);
    const int ox = (size - bw) / 2 - x0, oy = (size - bh) / 2 - y0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            std::copy_n(src.At(x, y), 4, out.At(x + ox, y + oy));
    return out;
}

// Clears every pixel farther than `keep` pixels from the traced region, so bits of the picture
// left out of the outline do not show on the texture.
inline void ClearOutside(eng::Image& img, const std::vector<uint8_t>& region, int keep)
{
    const int w = img.w, h = img.h;
    // Chebyshev distance test by growing the region `keep` times.
    std::vector<uint8_t> near(region);
    for (int step = 0; step < keep; ++step)
    {
        std::vector<uint8_t> grown(near);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (near[y * w + x])
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            int nx = x + dx, ny = y + dy;
                            if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                                grown[ny * w + nx] = 1;
                        }
        near.swap(grown);
    }
    for (int i = 0; i < w * h; ++i)
        if (!near[i])
            std::fill_n(&img.rgba[static_cast<size_t>(i) * 4], 4, uint8_t{0});
}

// Tracer output (pixels, y up from the bottom edge) to local units: origin at the texture
// centre, y up, rounded to 4 decimals as stored.
inline eng::PolygonD ToLocalUnits(const eng::PolygonD& pixels, int width, int height, int pixelsPerUnit)
{
    eng::PolygonD out;
    out.reserve(pixels.size());
    for (const auto& p : pixels)
    {
        double x = (p.x - width * 0.5) / pixelsPerUnit, y = (p.y - height * 0.5) / pixelsPerUnit;
        out.push_back({std::round(x * 1e4) / 1e4, std::round(y * 1e4) / 1e4});
    }
    return out;
}

// What the game needs of an outline. Returns an empty string when it is fine.
inline std::string CheckOutline(const eng::PolygonD& poly)
{
    if (poly.size() < 3)
        return "the outline has fewer than three points";
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        if (std::hypot(b.x - a.x, b.y - a.y) <= kMinPointGap)
            return "outline points " + std::to_string(i) + " and " + std::to_string((i + 1) % poly.size()) +
                   " are too close together";
    }
    if (eng::SignedArea(poly) <= 0)
        return "the outline is not counter-clockwise";
    if (!eng::IsSimplePolygon(poly))
        return "the outline crosses itself";
    return {};
}

// The two end points of a perfect cut. They are found by a later step that runs the game's own
// slicer over the outline; until that step has run a new object has none, and points already in
// an object's file are kept when the object is traced again.
inline std::optional<std::array<eng::PointD, 2>> FindPerfectPoints(const eng::PolygonD& /*outline*/)
{
    return std::nullopt;
}

} // namespace levelgen
