// Fan where the fan is right; elsewhere the outline is taken apart into simple loops, each
// ear-clipped. Tolerances are distances relative to the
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

// Ear clipping over a ring of point indices (all the points, or one loop of them).
class EarClipper
{
  public:
    // `simple`: the ring is a simple outline in which no point lies on another point or on an
    // edge it does not end (see Loops below); a corner is then an ear as soon as no other point
    // lies in its triangle or on it. Otherwise the ring may touch itself anywhere, and edges are
    // tested too.
    EarClipper(const std::vector<P>& pts, std::vector<int> ring, double orient, double eps, bool simple)
        : m_pts(pts), m_ring(std::move(ring)), m_orient(orient), m_eps(eps), m_simple(simple), m_prev(m_ring.size()),
          m_next(m_ring.size())
    {
        const int n = static_cast<int>(m_ring.size());
        for (int i = 0; i < n; ++i)
        {
            m_prev[i] = (i + n - 1) % n;
            m_next[i] = (i + 1) % n;
        }
    }

    // Appends the triangles (as indices into the points) to `tris`.
    void Run(std::vector<int>& tris)
    {
        int m = static_cast<int>(m_ring.size());
        if (m < 3)
            return;
        tris.reserve(tris.size() + 3 * static_cast<size_t>(m - 2));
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
    }

  private:
    P At(int i) const { return m_pts[static_cast<size_t>(m_ring[static_cast<size_t>(i)])]; }

    // Smallest altitude of the triangle, positive when it winds like the outline.
    double Height(int a, int b, int c) const
    {
        const P pa = At(a), pb = At(b), pc = At(c);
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
        const P a = At(ia), b = At(ib), c = At(ic);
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

    // Inside or within the tolerance of the triangle's sides.
    bool InsideOrOn(const Candidate& t, P p) const
    {
        return m_orient * Cross(t.a, t.b, p) * t.invAB >= -m_eps && m_orient * Cross(t.b, t.c, p) * t.invBC >= -m_eps &&
               m_orient * Cross(t.c, t.a, p) * t.invCA >= -m_eps;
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
        if (m_simple && mode == 0)
        {
            // In a simple outline an edge can reach into the triangle only from a point in it or
            // on it; a point on the diagonal would be left on the new edge, so it counts too.
            for (int ip = m_next[ic]; ip != ia; ip = m_next[ip])
            {
                const P p = At(ip);
                if (!OutsideBox(t, p) && !Same(p, t.a) && !Same(p, t.b) && !Same(p, t.c) && InsideOrOn(t, p))
                    return false;
            }
            return true;
        }
        // A bridge along the cut line, or a point lying on a side of the triangle, leaves it with
        // no vertex inside, yet the outline's edges may still run through it. Every edge counts,
        // the one leaving c too: from a corner it may run straight into the triangle.
        auto edgeEnters = [&](int ip)
        {
            const P p = At(ip), q = At(m_next[ip]);
            if ((p.x < t.minX && q.x < t.minX) || (p.x > t.maxX && q.x > t.maxX) || (p.y < t.minY && q.y < t.minY) ||
                (p.y > t.maxY && q.y > t.maxY))
                return false;
            return CrossesDiagonal(t, p, q) || StrictlyInside(t, {(p.x + q.x) * 0.5, (p.y + q.y) * 0.5});
        };
        if (mode == 0 && edgeEnters(ic))
            return false;
        for (int ip = m_next[ic]; ip != ia; ip = m_next[ip])
        {
            const P p = At(ip);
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
    void Emit(std::vector<int>& tris, int a, int b, int c) const
    {
        tris.push_back(m_ring[static_cast<size_t>(a)]);
        tris.push_back(m_ring[static_cast<size_t>(c)]);
        tris.push_back(m_ring[static_cast<size_t>(b)]);
    }

    const std::vector<P>& m_pts;
    std::vector<int> m_ring;
    double m_orient;
    double m_eps;
    bool m_simple;
    std::vector<int> m_prev, m_next;
};

// Points within the tolerance of each other are one point: the smallest index of each group.
std::vector<int> SamePoints(const std::vector<P>& pts, const std::vector<int>& byX, double eps)
{
    const size_t n = pts.size();
    std::vector<int> root(n);
    for (size_t i = 0; i < n; ++i)
        root[i] = static_cast<int>(i);
    auto find = [&root](int i)
    {
        while (root[static_cast<size_t>(i)] != i)
            i = root[static_cast<size_t>(i)] = root[static_cast<size_t>(root[static_cast<size_t>(i)])];
        return i;
    };
    for (size_t k = 0; k < n; ++k)
    {
        const P p = pts[static_cast<size_t>(byX[k])];
        for (size_t j = k + 1; j < n && pts[static_cast<size_t>(byX[j])].x - p.x <= eps; ++j)
        {
            const P q = pts[static_cast<size_t>(byX[j])];
            if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) <= eps * eps)
            {
                const int a = find(byX[k]), b = find(byX[j]);
                root[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
            }
        }
    }
    for (size_t i = 0; i < n; ++i)
        root[i] = find(static_cast<int>(i));
    return root;
}

// The outline taken apart into simple loops, each with no point twice and no point on an edge
// it does not end, as lists of point indices. A piece of a cut is one outline of several regions,
// joined along the cut line by bridges that run there and back over each other, and touching at
// points the line passes through: every point lying on an edge first becomes a corner of it, then
// the walk round the outline is split wherever it comes back to a point it has passed, which
// leaves the regions as loops and the bridges as loops without area.
std::vector<std::vector<int>> Loops(const std::vector<P>& pts, double eps)
{
    const size_t n = pts.size();
    std::vector<int> byX(n);
    for (size_t i = 0; i < n; ++i)
        byX[i] = static_cast<int>(i);
    std::sort(byX.begin(), byX.end(),
              [&pts](int a, int b) { return pts[static_cast<size_t>(a)].x < pts[static_cast<size_t>(b)].x; });
    const std::vector<int> same = SamePoints(pts, byX, eps);

    // Every edge with the points lying on it, in order along it.
    std::vector<int> walk;
    walk.reserve(n + n / 2);
    std::vector<std::pair<double, int>> on;
    for (size_t k = 0; k < n; ++k)
    {
        const int ip = static_cast<int>(k), iq = static_cast<int>((k + 1) % n);
        walk.push_back(ip);
        const P p = pts[k], q = pts[static_cast<size_t>(iq)];
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        if (same[static_cast<size_t>(ip)] == same[static_cast<size_t>(iq)] || len2 <= eps * eps)
            continue;
        const double len = std::sqrt(len2);
        const double x0 = std::min(p.x, q.x) - eps, x1 = std::max(p.x, q.x) + eps;
        const double y0 = std::min(p.y, q.y) - eps, y1 = std::max(p.y, q.y) + eps;
        on.clear();
        auto first = std::lower_bound(byX.begin(), byX.end(), x0,
                                      [&pts](int i, double x) { return pts[static_cast<size_t>(i)].x < x; });
        for (auto it = first; it != byX.end() && pts[static_cast<size_t>(*it)].x <= x1; ++it)
        {
            const int iv = *it;
            const P v = pts[static_cast<size_t>(iv)];
            const int g = same[static_cast<size_t>(iv)];
            if (iv != g || v.y < y0 || v.y > y1 || g == same[static_cast<size_t>(ip)] ||
                g == same[static_cast<size_t>(iq)])
                continue;
            const double t = ((v.x - p.x) * dx + (v.y - p.y) * dy) / len2;
            if (t <= 0.0 || t >= 1.0 || std::fabs(dx * (v.y - p.y) - dy * (v.x - p.x)) > eps * len)
                continue;
            on.emplace_back(t, iv);
        }
        std::sort(on.begin(), on.end());
        for (const auto& [t, iv] : on)
            walk.push_back(iv);
    }

    // The walk split into loops wherever it meets a point again.
    std::vector<std::vector<int>> loops;
    std::vector<int> stack;
    std::vector<int> at(n, -1); // where each point's group stands on the stack
    for (const int v : walk)
    {
        const int g = same[static_cast<size_t>(v)];
        const int k = at[static_cast<size_t>(g)];
        if (k < 0)
        {
            at[static_cast<size_t>(g)] = static_cast<int>(stack.size());
            stack.push_back(v);
            continue;
        }
        // Back at stack[k]: what was walked since is a loop.
        if (stack.size() - static_cast<size_t>(k) >= 3)
            loops.emplace_back(stack.begin() + k, stack.end());
        for (size_t i = static_cast<size_t>(k) + 1; i < stack.size(); ++i)
            at[static_cast<size_t>(same[static_cast<size_t>(stack[i])])] = -1;
        stack.resize(static_cast<size_t>(k) + 1);
    }
    if (stack.size() >= 3)
        loops.push_back(std::move(stack));
    return loops;
}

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
    // Decided exactly, so even a sliver of a piece is not covered past its edges.
    const int winding = orient > 0 ? 1 : -1;
    bool fanIsRight = true;
    for (size_t k = 1; k + 1 < n && fanIsRight; ++k)
        fanIsRight = plane::Side(polygon[0], polygon[k], polygon[k + 1]) != -winding;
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

    // Each simple loop on its own. A loop that winds against the outline is a hole or a place
    // where the outline crosses itself; such outlines are clipped whole, touching and all.
    std::vector<std::vector<int>> loops = Loops(pts, eps);
    std::vector<int> tris;
    bool simple = true;
    for (auto it = loops.begin(); it != loops.end() && simple;)
    {
        double twice = 0.0, perimeter = 0.0;
        const P o = pts[static_cast<size_t>(it->front())];
        for (size_t i = 0; i < it->size(); ++i)
        {
            const P a = pts[static_cast<size_t>((*it)[i])], b = pts[static_cast<size_t>((*it)[(i + 1) % it->size()])];
            twice += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
            perimeter += Dist(a, b);
        }
        if (std::fabs(twice) <= 2.0 * eps * perimeter)
            it = loops.erase(it); // a bridge or a spike: no area
        else if (orient * twice < 0.0)
            simple = false;
        else
            ++it;
    }
    if (!simple)
    {
        std::vector<int> all(n);
        for (size_t i = 0; i < n; ++i)
            all[i] = static_cast<int>(i);
        EarClipper(pts, std::move(all), orient, eps, false).Run(tris);
        return tris;
    }
    for (std::vector<int>& loop : loops)
        EarClipper(pts, std::move(loop), orient, eps, true).Run(tris);
    return tris;
}

} // namespace eng
