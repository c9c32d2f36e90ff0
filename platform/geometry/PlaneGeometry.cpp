// Sides of lines decided exactly for float points, and the meeting points that follow from them.
#include "platform/geometry/PlaneGeometry.h"

#include <cfloat>

namespace eng::plane
{

namespace
{

// s + e == a + b exactly, s the rounded sum.
void TwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bv = s - a, av = s - bv;
    e = (a - av) + (b - bv);
}

// The sign of the exact sum of the terms: the terms are gathered into an expansion of
// non-overlapping parts, whose largest non-zero part carries the sign of the whole.
int SignOfExactSum(const double (&terms)[6])
{
    double parts[6];
    int n = 0;
    for (double q : terms)
    {
        int k = 0;
        for (int i = 0; i < n; ++i)
        {
            double s, e;
            TwoSum(q, parts[i], s, e);
            q = s;
            if (e != 0.0)
                parts[k++] = e;
        }
        parts[k++] = q;
        n = k;
    }
    for (int i = n - 1; i >= 0; --i)
        if (parts[i] != 0.0)
            return parts[i] > 0.0 ? 1 : -1;
    return 0;
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

double Det(Vector2 a, Vector2 b, Vector2 p)
{
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y, px = p.x, py = p.y;
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

double Det(PointD a, PointD b, PointD p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

int Side(Vector2 a, Vector2 b, Vector2 p)
{
    if (!Finite(a) || !Finite(b) || !Finite(p))
        return 0;
    // a.x b.y + b.x p.y + p.x a.y - a.y b.x - b.y p.x - p.y a.x: six products of floats, each
    // exact in double.
    const double terms[6] = {double(a.x) * b.y,  double(b.x) * p.y,  double(p.x) * a.y,
                             -double(a.y) * b.x, -double(b.y) * p.x, -double(p.y) * a.x};
    double sum = 0.0, magnitude = 0.0;
    for (double t : terms)
    {
        sum += t;
        magnitude += std::fabs(t);
    }
    // The plain sum errs by less than this; beyond it its sign is the exact one.
    if (std::fabs(sum) > 8.0 * DBL_EPSILON * magnitude)
        return sum > 0.0 ? 1 : -1;
    return SignOfExactSum(terms);
}

int Side(PointD a, PointD b, PointD p)
{
    const double d = Det(a, b, p);
    return (d > 0.0) - (d < 0.0);
}

std::optional<Vector2> EdgeMeetsLine(Vector2 v, Vector2 w, int sv, int sw, double dv, double dw)
{
    if (sv == 0 && sw == 0)
        return std::nullopt;
    if (sv == 0)
        return v;
    if (sw == 0)
        return w;
    if (sv == sw)
        return std::nullopt;
    const double f = std::clamp(dv / (dv - dw), 0.0, 1.0);
    return Vector2{static_cast<float>(v.x + (double(w.x) - v.x) * f),
                   static_cast<float>(v.y + (double(w.y) - v.y) * f)};
}

std::optional<Vector2> SegmentCrossing(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4)
{
    if (!Finite(p1) || !Finite(p2) || !Finite(p3) || !Finite(p4))
        return std::nullopt;
    const int s3 = Side(p1, p2, p3), s4 = Side(p1, p2, p4);
    if ((s3 == 0 && s4 == 0) || s3 * s4 > 0)
        return std::nullopt;
    const int s1 = Side(p3, p4, p1), s2 = Side(p3, p4, p2);
    if ((s1 == 0 && s2 == 0) || s1 * s2 > 0)
        return std::nullopt;
    if (s3 == 0)
        return p3;
    if (s4 == 0)
        return p4;
    if (s1 == 0)
        return p1;
    if (s2 == 0)
        return p2;
    // A proper crossing: along p1-p2 by the share of p1's distance from the other line.
    const double d1 = Det(p3, p4, p1), d2 = Det(p3, p4, p2);
    const double t = std::clamp(d1 / (d1 - d2), 0.0, 1.0);
    return Vector2{static_cast<float>(p1.x + (double(p2.x) - p1.x) * t),
                   static_cast<float>(p1.y + (double(p2.y) - p1.y) * t)};
}

} // namespace eng::plane
