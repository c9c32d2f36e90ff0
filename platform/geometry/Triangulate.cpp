// Fan where the fan is right, ear clipping elsewhere. Tolerances are distances relative to the
// outline's size: points of a cut line come out of float arithmetic and are collinear only to
// within rounding.
#include "platform/geometry/Triangulate.h"

#include "platform/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

using P = PointD;

double Cross(P o, P a, P b) { return plane::Det(o, a, b); }

double Dist(P a, P b) { return std::hypot(b.x - a.x, b.y - a.y); }

class EarClipper
{
  public:
    EarClipper(const std::vector<P>& pts, double orient, double eps)
        : m_pts(pts), m_orient(orient), m_eps(eps), m_prev(pts.size()), m_next(pts.size())
    {
        const int n = static_cast<int>(pts.size());
        for (int i = 0; i < n; ++i)
        {
            m_prev[i] = (i + n - 1) % n;
            m_next[i] = (i + 1) % n;
        }
    }

    std::vector<int> Run()
    {
        std::vector<int> tris;
        int m = static_cast<int>(m_pts.size());
        tris.reserve(3 * static_cast<size_t>(m - 2));
        int cur = 0, stall = 0;
        // 0: full ear test; 1: classic test (no vertex inside); 2: any convex corner. Only
        // outlines that cross themselves get past 0; the ladder keeps every call finite.
        int mode = 0;
        while (m >= 3)
        {
            const int a = m_prev[cur], b = cur, c = m_next[cur];
            const double h = Height(a, b, c);
            if (m == 3)
            {
                if (h > m_eps)
                    Emit(tris, a, b, c);
                break;
            }
            if (!(std::fabs(h) > m_eps))
            {
                // No area at b (collinear, spike or repeated point): drop it, look at a again.
                Remove(b);
                --m;
                cur = a;
                stall = 0;
                continue;
            }
            if (h > 0.0 && IsEar(a, b, c, mode))
            {
                Emit(tris, a, b, c);
                Remove(b);
                --m;
                cur = c;
                stall = 0;
                mode = 0;
                continue;
            }
            cur = c;
            if (++stall >= m)
            {
                stall = 0;
                if (++mode > 2)
                    break;
            }
        }
        return tris;
    }

  private:
    // Smallest altitude of the triangle, positive when it winds like the outline.
    double Height(int a, int b, int c) const
    {
        const P pa = m_pts[a], pb = m_pts[b], pc = m_pts[c];
        const double longest = std::max({Dist(pa, pb), Dist(pb, pc), Dist(pc, pa)});
        return longest > 0.0 ? m_orient * Cross(pa, pb, pc) / longest : 0.0;
    }

    // A candidate ear a, b, c with what its tests against every other point share.
    struct Candidate
    {
        P a, b, c;
        double invAB, invBC, invCA, invAC; // 1 / side length (0 for a vanished side)
        double minX, minY, maxX, maxY;     // bounding box grown by the tolerance
    };

    static double Inv(double l) { return l > 0.0 ? 1.0 / l : 0.0; }

    Candidate MakeCandidate(int ia, int ib, int ic) const
    {
        const P a = m_pts[ia], b = m_pts[ib], c = m_pts[ic];
        return {a,
                b,
                c,
                Inv(Dist(a, b)),
                Inv(Dist(b, c)),
                Inv(Dist(c, a)),
                Inv(Dist(a, c)),
                std::min({a.x, b.x, c.x}) - m_eps,
                std::min({a.y, b.y, c.y}) - m_eps,
                std::max({a.x, b.x, c.x}) + m_eps,
                std::max({a.y, b.y, c.y}) + m_eps};
    }

    bool OutsideBox(const Candidate& t, P p) const
    {
        return p.x < t.minX || p.x > t.maxX || p.y < t.minY || p.y > t.maxY;
    }

    // Inside by more than the tolerance; distances to the sides, positive inwards.
    bool StrictlyInside(const Candidate& t, P p) const
    {
        return m_orient * Cross(t.a, t.b, p) * t.invAB > m_eps && m_orient * Cross(t.b, t.c, p) * t.invBC > m_eps &&
               m_orient * Cross(t.c, t.a, p) * t.invCA > m_eps;
    }

    bool Same(P p, P q) const
    {
        const double dx = p.x - q.x, dy = p.y - q.y;
        return dx * dx + dy * dy <= m_eps * m_eps;
    }

    // Edge p-q and the diagonal a-c cross at a point inside both, beyond the tolerance.
    bool CrossesDiagonal(const Candidate& t, P p, P q) const
    {
        const double lpq = Dist(p, q);
        if (t.invAC == 0.0 || lpq <= m_eps)
            return false;
        const double h1 = Cross(t.a, t.c, p) * t.invAC, h2 = Cross(t.a, t.c, q) * t.invAC;
        if (!((h1 > m_eps && h2 < -m_eps) || (h1 < -m_eps && h2 > m_eps)))
            return false;
        const double h3 = Cross(p, q, t.a) / lpq, h4 = Cross(p, q, t.c) / lpq;
        return (h3 > m_eps && h4 < -m_eps) || (h3 < -m_eps && h4 > m_eps);
    }

    bool IsEar(int ia, int ib, int ic, int mode) const
    {
        if (mode >= 2)
            return true;
        const Candidate t = MakeCandidate(ia, ib, ic);
        // A bridge along the cut line, or a point lying on a side of the triangle, leaves it with
        // no vertex inside, yet the outline's edges may still run through it. Every edge counts,
        // the one leaving c too: from a corner it may run straight into the triangle.
        auto edgeEnters = [&](int ip)
        {
            const P p = m_pts[ip], q = m_pts[m_next[ip]];
            if ((p.x < t.minX && q.x < t.minX) || (p.x > t.maxX && q.x > t.maxX) || (p.y < t.minY && q.y < t.minY) ||
                (p.y > t.maxY && q.y > t.maxY))
                return false;
            return CrossesDiagonal(t, p, q) || StrictlyInside(t, {(p.x + q.x) * 0.5, (p.y + q.y) * 0.5});
        };
        if (mode == 0 && edgeEnters(ic))
            return false;
        for (int ip = m_next[ic]; ip != ia; ip = m_next[ip])
        {
            const P p = m_pts[ip];
            if (!OutsideBox(t, p) && !Same(p, t.a) && !Same(p, t.b) && !Same(p, t.c) && StrictlyInside(t, p))
                return false;
            if (mode == 0 && edgeEnters(ip))
                return false;
        }
        return true;
    }

    void Remove(int i)
    {
        m_next[m_prev[i]] = m_next[i];
        m_prev[m_next[i]] = m_prev[i];
    }

    // Outline order a, b, c; stored reversed, like the fan.
    static void Emit(std::vector<int>& tris, int a, int b, int c)
    {
        tris.push_back(a);
        tris.push_back(c);
        tris.push_back(b);
    }

    const std::vector<P>& m_pts;
    double m_orient;
    double m_eps;
    std::vector<int> m_prev, m_next;
};

} // namespace

std::vector<int> TriangulateOutline(std::span<const eng::Vector2> polygon)
{
    const size_t n = polygon.size();
    if (n < 3)
        return {};
    std::vector<P> pts;
    pts.reserve(n);
    double minX = 0, minY = 0, maxX = 0, maxY = 0, maxAbs = 0;
    for (const eng::Vector2 v : polygon)
    {
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return {};
        const P p{v.x, v.y};
        if (pts.empty())
        {
            minX = maxX = p.x;
            minY = maxY = p.y;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        maxAbs = std::max({maxAbs, std::fabs(p.x), std::fabs(p.y)});
        pts.push_back(p);
    }

    double area2 = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const P a = pts[i], b = pts[(i + 1) % n];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (!(std::fabs(area2) > 0.0))
        return {};
    const double orient = area2 > 0.0 ? 1.0 : -1.0;
    // Float rounding of cut points is about 1e-7 of the coordinates' size.
    const double eps = 1e-6 * std::max({maxX - minX, maxY - minY, maxAbs});

    // The fan is exact when none of its triangles winds against the outline: its signed cover
    // of every point is then the winding number, so nothing outside gets painted.
    bool fanIsRight = true;
    for (size_t k = 1; k + 1 < n && fanIsRight; ++k)
    {
        const P p0 = pts[0], pk = pts[k], pk1 = pts[k + 1];
        const double longest = std::max({Dist(p0, pk), Dist(pk, pk1), Dist(pk1, p0)});
        if (longest > 0.0 && orient * Cross(p0, pk, pk1) / longest < -eps)
            fanIsRight = false;
    }
    if (fanIsRight)
    {
        std::vector<int> fan;
        fan.reserve(3 * (n - 2));
        for (size_t k = 1; k + 1 < n; ++k)
        {
            fan.push_back(0);
            fan.push_back(static_cast<int>(k + 1));
            fan.push_back(static_cast<int>(k));
        }
        return fan;
    }
    return EarClipper(pts, orient, eps).Run();
}

} // namespace eng
