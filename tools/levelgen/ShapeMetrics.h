// Shape measures of an outline and the estimate of how hard an equal cut of it is.
#pragma once

#include "platform/geometry/PolygonOps.h"

#include <algorithm>
#include <cmath>

namespace levelgen
{

struct ShapeMetrics
{
    double area = 0;
    double solidity = 1;    // area / convex hull area: 1 convex, lower with deep dents
    double compactness = 1; // 4 pi area / perimeter^2: 1 for a disc, lower for ragged or thin shapes
    double elongation = 0;  // 1 - minor/major axis of the area's spread: 0 round, towards 1 long and thin
    double asymmetry = 0;   // distance of the area's centre from the bounding box centre / sqrt(area)
};

inline ShapeMetrics MeasureShape(const eng::PolygonD& poly)
{
    ShapeMetrics m;
    const double a = eng::SignedArea(poly);
    if (poly.size() < 3 || a <= 0)
        return m;
    m.area = a;
    const double hull = eng::SignedArea(eng::ConvexHull(poly));
    m.solidity = hull > 0 ? std::min(1.0, a / hull) : 1;
    const double per = eng::Perimeter(poly);
    m.compactness = per > 0 ? std::min(1.0, 4 * M_PI * a / (per * per)) : 1;

    // Centroid and second moments of the polygon's area.
    double cx = 0, cy = 0, sxx = 0, syy = 0, sxy = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i)
    {
        const auto& p = poly[i];
        const auto& q = poly[(i + 1) % n];
        double c = p.x * q.y - q.x * p.y;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
        sxx += (p.x * p.x + p.x * q.x + q.x * q.x) * c;
        syy += (p.y * p.y + p.y * q.y + q.y * q.y) * c;
        sxy += (p.x * q.y + 2 * p.x * p.y + 2 * q.x * q.y + q.x * p.y) * c;
    }
    cx /= 6 * a;
    cy /= 6 * a;
    double ixx = sxx / 12 - a * cx * cx, iyy = syy / 12 - a * cy * cy, ixy = sxy / 24 - a * cx * cy;
    double mid = (ixx + iyy) / 2, dif = std::sqrt(std::max(0.0, (ixx - iyy) * (ixx - iyy) / 4 + ixy * ixy));
    double major = mid + dif, minor = std::max(0.0, mid - dif);
    m.elongation = major > 0 ? 1 - std::sqrt(minor / major) : 0;

    double minX = poly[0].x, maxX = minX, minY = poly[0].y, maxY = minY;
    for (const auto& p : poly)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    m.asymmetry = std::hypot(cx - (minX + maxX) / 2, cy - (minY + maxY) / 2) / std::sqrt(a);
    return m;
}

// Round, convex, balanced shapes are easy to halve by eye; dents, length and lopsidedness make
// the middle hard to judge.
inline double EstimateDifficulty(const ShapeMetrics& m)
{
    double dents = std::clamp((1 - m.solidity) / 0.45, 0.0, 1.0);
    double ragged = std::clamp((0.9 - m.compactness) / 0.7, 0.0, 1.0);
    double lengthy = std::clamp(m.elongation / 0.7, 0.0, 1.0);
    double lopsided = std::clamp(m.asymmetry / 0.25, 0.0, 1.0);
    return std::clamp(0.4 * dents + 0.25 * ragged + 0.2 * lengthy + 0.15 * lopsided, 0.0, 1.0);
}

} // namespace levelgen
