// Line triangulation.
#include "platform/render/LineGeometry.h"

#include <array>
#include <cmath>

namespace eng
{

namespace
{

constexpr int kMaxArcVertices = 512;

Vector2 Rotate(Vector2 v, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 LeftNormal(Vector2 d) { return {-d.y, d.x}; }

struct Builder
{
    const LineStyle& style;
    LineMesh& out;

    int Add(Vector2 p, Color c, Vector2 uv)
    {
        out.positions.push_back(p);
        out.colors.push_back(c);
        out.uv.push_back(uv);
        return static_cast<int>(out.positions.size()) - 1;
    }
    void Tri(int a, int b, int c) { out.indices.insert(out.indices.end(), {a, b, c}); }
    int ArcVertices(int requested, float angle, float radius) const
    {
        int n = std::clamp(requested, 0, kMaxArcVertices);
        if (style.maxArcStep > 0 && n > 0)
        {
            float needed = std::ceil(std::fabs(angle) * radius / style.maxArcStep) - 1.0f;
            n = std::min(n, static_cast<int>(std::clamp(needed, 0.0f, static_cast<float>(kMaxArcVertices))));
        }
        return n;
    }
    // A fan from hub to an arc around centre, starting at centre + r*from and turning by angle
    // (radians, signed), with `inner` intermediate rim vertices: inner + 1 triangles.
    void Fan(Vector2 hub, Vector2 centre, Vector2 from, float angle, float r, int inner, Color c, float u, float vFrom,
             float vTo)
    {
        const int mid = Add(hub, c, {u, 0.5f});
        int prev = Add(centre + from * r, c, {u, vFrom});
        const int steps = inner + 1;
        for (int s = 1; s <= steps; ++s)
        {
            float t = static_cast<float>(s) / steps;
            int next = Add(centre + Rotate(from, angle * t) * r, c, {u, vFrom + (vTo - vFrom) * t});
            Tri(mid, prev, next);
            prev = next;
        }
    }
};

} // namespace

void BuildLineMesh(std::span<const Vector2> points, const LineStyle& style, LineMesh& out)
{
    out.Clear();
    std::vector<Vector2> p;
    p.reserve(points.size());
    for (Vector2 q : points)
        if (std::isfinite(q.x) && std::isfinite(q.y) && (p.empty() || (q - p.back()).SqrMagnitude() > 1e-12f))
            p.push_back(q);
    if (style.loop && p.size() > 2 && (p.back() - p.front()).SqrMagnitude() <= 1e-12f)
        p.pop_back();
    const int m = static_cast<int>(p.size());
    if (m < 2)
        return;
    const bool loop = style.loop && m > 2;
    const int segs = loop ? m : m - 1;

    // Length fraction at every point; for a loop the closing point is at 1.
    std::vector<float> t(static_cast<size_t>(m) + 1, 0.0f);
    for (int i = 0; i < segs; ++i)
        t[i + 1] = t[i] + Vector2::Distance(p[i], p[(i + 1) % m]);
    const float total = t[segs];
    for (float& v : t)
        v = total > 0 ? v / total : 0;
    auto half = [&](float f)
    { return std::max(0.0f, mathf::LerpUnclamped(style.startWidth, style.endWidth, f)) * 0.5f; };
    auto color = [&](float f) { return Color::Lerp(style.startColor, style.endColor, f); };

    Builder b{style, out};
    std::vector<Vector2> dir(static_cast<size_t>(segs));
    std::vector<float> segLen(static_cast<size_t>(segs));
    for (int i = 0; i < segs; ++i)
    {
        dir[i] = (p[(i + 1) % m] - p[i]).Normalized();
        segLen[i] = Vector2::Distance(p[i], p[(i + 1) % m]);
    }
    // Corners of every segment's quad: [start left, start right, end left, end right].
    std::vector<std::array<Vector2, 4>> quad(static_cast<size_t>(segs));
    for (int i = 0; i < segs; ++i)
    {
        const Vector2 n = LeftNormal(dir[i]);
        const float ha = half(t[i]), he = half(t[i + 1]);
        const Vector2 a = p[i], e = p[(i + 1) % m];
        quad[i] = {a + n * ha, a - n * ha, e + n * he, e - n * he};
    }
    // On the inside of a bend both quads end at the mitre point and the join's fan is centred
    // there, so nothing is drawn twice and a see-through line does not darken at its bends.
    // Very sharp bends keep the overlap (the mitre would run past the segments).
    const int firstJoin = loop ? 0 : 1, lastJoin = loop ? m - 1 : m - 2;
    std::vector<Vector2> fanCentre(p.begin(), p.end());
    for (int j = firstJoin; j <= lastJoin; ++j)
    {
        const int in = (j - 1 + segs) % segs, outSeg = j % segs;
        const Vector2 d0 = dir[in], d1 = dir[outSeg];
        const float cross = d0.x * d1.y - d0.y * d1.x;
        const float cosHalf = std::sqrt(std::max(0.0f, (1.0f + Vector2::Dot(d0, d1)) * 0.5f));
        if (std::fabs(cross) < 1e-6f || cosHalf < 1e-3f)
            continue;
        const float h = half(t[j]);
        const float reach = h * std::sqrt(std::max(0.0f, 1.0f - cosHalf * cosHalf)) / cosHalf; // h tan(turn/2)
        if (reach > segLen[in] || reach > segLen[outSeg])
            continue;
        const bool left = cross > 0; // turning left: the inside is on the left
        const Vector2 bis = (LeftNormal(d0) + LeftNormal(d1)).Normalized() * (left ? 1.0f : -1.0f);
        const Vector2 mitre = p[j] + bis * (h / cosHalf);
        quad[in][left ? 2 : 3] = mitre;
        quad[outSeg][left ? 0 : 1] = mitre;
        fanCentre[j] = mitre;
    }
    for (int i = 0; i < segs; ++i)
    {
        const float ta = t[i], te = t[i + 1];
        const Color ca = color(ta), ce = color(te);
        int a0 = b.Add(quad[i][0], ca, {ta, 1}), a1 = b.Add(quad[i][1], ca, {ta, 0});
        int e0 = b.Add(quad[i][2], ce, {te, 1}), e1 = b.Add(quad[i][3], ce, {te, 0});
        b.Tri(a0, a1, e0);
        b.Tri(a1, e1, e0);
    }

    // Joins: fill the outer side of every bend with a fan.
    for (int j = firstJoin; j <= lastJoin; ++j)
    {
        const Vector2 d0 = dir[(j - 1 + segs) % segs], d1 = dir[j % segs];
        const float cross = d0.x * d1.y - d0.y * d1.x;
        const float turn = std::atan2(std::fabs(cross), Vector2::Dot(d0, d1));
        const float f = t[j];
        const float h = half(f);
        const bool left = cross >= 0; // turning left: the gap is on the right
        const Vector2 from = left ? -LeftNormal(d0) : LeftNormal(d0);
        const int inner = b.ArcVertices(style.cornerVertices, turn, h);
        const float side = left ? 0.0f : 1.0f;
        b.Fan(fanCentre[j], p[j], from, left ? turn : -turn, h, inner, color(f), f, side, side);
    }

    if (!loop && style.capVertices > 0)
    {
        const float h0 = half(0), h1 = half(1);
        // Start: from the left side, round the back, to the right side; the end mirrors it.
        b.Fan(p[0], p[0], LeftNormal(dir[0]), kPi, h0, std::max(1, b.ArcVertices(style.capVertices, kPi, h0)), color(0),
              0, 1, 0);
        b.Fan(p[m - 1], p[m - 1], -LeftNormal(dir[segs - 1]), kPi, h1,
              std::max(1, b.ArcVertices(style.capVertices, kPi, h1)), color(1), 1, 0, 1);
    }
}

} // namespace eng
