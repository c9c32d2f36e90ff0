// How well an object's outline matches its visible picture. The game measures a cut by the
// outline's area, so a picture with transparent holes or gaps inside its outline looks split
// unevenly where the game calls the cut perfect. The measure is the intersection over union of
// the pixels inside the outline and the opaque pixels of the texture.
#pragma once

#include "platform/geometry/PolygonOps.h"
#include "platform/image/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace levelgen
{

// Below this the picture does not look like the shape the game cuts.
constexpr double kMinArtCoverage = 0.95;

struct ArtCoverage
{
    long inside = 0; // pixels whose centre lies inside the outline
    long opaque = 0; // pixels with at least half alpha
    long both = 0;   // inside and opaque
    double iou = 0;  // both / (inside + opaque - both)
};

// `outline` in pixels with y up from the bottom edge of the texture (the tracer's frame).
inline ArtCoverage MeasureArtCoverage(const eng::Image& tex, const eng::PolygonD& outline, int alphaThreshold = 128)
{
    ArtCoverage c;
    if (!tex.Valid())
        return c;
    std::vector<double> xs;
    const size_t n = outline.size();
    for (int row = 0; row < tex.h; ++row)
    {
        // Even-odd crossings of the scan line through the pixel centres of this row.
        const double y = tex.h - row - 0.5;
        xs.clear();
        for (size_t i = 0; i < n && n >= 3; ++i)
        {
            const eng::PointD& a = outline[i];
            const eng::PointD& b = outline[(i + 1) % n];
            if ((a.y <= y) != (b.y <= y))
                xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        size_t next = 0;
        bool in = false;
        for (int x = 0; x < tex.w; ++x)
        {
            const double cx = x + 0.5;
            while (next < xs.size() && xs[next] <= cx)
                in = !in, ++next;
            const bool opaque = tex.Alpha(x, row) >= alphaThreshold;
            c.inside += in;
            c.opaque += opaque;
            c.both += in && opaque;
        }
    }
    const long uni = c.inside + c.opaque - c.both;
    c.iou = uni > 0 ? static_cast<double>(c.both) / uni : 0;
    return c;
}

// Local units (origin at the texture centre, y up) to the tracer's pixel frame.
inline eng::PolygonD ToTexturePixels(const eng::PolygonD& local, int width, int height, int pixelsPerUnit)
{
    eng::PolygonD out;
    out.reserve(local.size());
    for (const auto& p : local)
        out.push_back({p.x * pixelsPerUnit + width * 0.5, p.y * pixelsPerUnit + height * 0.5});
    return out;
}

// Empty when the art passes; otherwise the reason, naming the object.
inline std::string CheckArtCoverage(const std::string& name, const ArtCoverage& c)
{
    if (c.iou >= kMinArtCoverage)
        return {};
    const long holes = c.inside - c.both, outside = c.opaque - c.both;
    char text[256];
    std::snprintf(text, sizeof text,
                  ": the outline and the visible picture overlap by %.1f %% (at least %.0f %% needed): %ld px "
                  "inside the outline are transparent, %ld opaque px lie outside it; choose a picture without "
                  "holes or gaps",
                  c.iou * 100, kMinArtCoverage * 100, holes, outside);
    return name + text;
}

} // namespace levelgen
