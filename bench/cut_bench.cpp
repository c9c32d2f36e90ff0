// The line cut of one outline: our split into two point lists plus both areas, against the same
// cut done as two half-plane intersections with Boost.Geometry and with Clipper. Outlines are
// concave (spiky stars and combs) and the line crosses each of them at least four times. Also
// the triangles of both pieces, as the mesh fallback and the physics shapes make them.
#include "gameplay/SliceGeometry.h"
#include "platform/geometry/Triangulate.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace game;

using eng::Vector2;

namespace
{

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>; // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;

// The values are used as numbers: they index the name table in Register, are half of the cache key
// and enter the random seed in GetCase.
enum Shape
{
    Star = 0,
    Comb = 1,
};

struct CutCase
{
    std::vector<Vector2> outline;
    Vector2 start, end;
    // Starting at 0 is what lets the search loop in GetCase run at all.
    int crossings = 0;
};

// Alternating long and short spikes, slightly jittered; counter-clockwise.
std::vector<Vector2> SpikyStar(int n, std::mt19937& rng)
{
    // A point moves by less than 0.3 of a step, so neighbours stay at least 0.7 of a step apart in
    // angle and the ring keeps its order without crossing itself.
    std::uniform_real_distribution<float> jitter(0.9f, 1.0f), turn(0.0f, 0.3f);
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i)
    {
        const float a = (i + turn(rng)) * 2 * eng::kPi / n;
        const float r = (i % 2 == 0 ? 1.0f : 0.45f) * jitter(rng);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// n / 4 teeth of random heights on a base; counter-clockwise, n points.
std::vector<Vector2> RandomComb(int n, std::mt19937& rng)
{
    const int teeth = n / 4;
    std::uniform_real_distribution<float> height(0.5f, 1.5f);
    // Teeth and the gaps between them share one width: n = 16 gives 4 teeth and 3 gaps, so w =
    // 2/7.
    const float w = 2.0f / (2 * teeth - 1); // the comb spans 2 units
    std::vector<Vector2> p = {{-1, 0}, {1, 0}};
    // The base runs left to right, so the teeth go right to left to keep the ring
    // counter-clockwise.
    for (int i = teeth - 1; i >= 0; --i)
    {
        const float h = 0.3f + height(rng);
        p.push_back({-1 + w * (2 * i + 1), h});
        p.push_back({-1 + w * 2 * i, h});
        // The leftmost tooth has no gap after it. For n = 16 that makes 2 + 4 * 2 + 3 * 2 = 16
        // points; n must be a multiple of 4 for the count to match.
        if (i > 0)
        {
            p.push_back({-1 + w * 2 * i, 0.3f});
            p.push_back({-1 + w * (2 * i - 1), 0.3f});
        }
    }
    return p;
}

// Each crossing point goes into both pieces, so the split adds two points per crossing: 16 points
// split into 12 and 12 mean (24 - 16) / 2 = 4.
int Crossings(const CutCase& c)
{
    const SliceSplit s = SliceGeometry::SplitOutline(c.outline, c.start, c.end);
    return static_cast<int>((s.a.size() + s.b.size() - c.outline.size()) / 2);
}

// Builds a case on first use and keeps it, so the area check and all the benchmarks work on the
// same outline and line. The returned reference stays valid because a map does not move its
// elements when others are added.
const CutCase& GetCase(int shape, int n)
{
    static std::map<std::pair<int, int>, CutCase> cases;
    auto it = cases.find({shape, n});
    if (it != cases.end())
        return it->second;
    // The seed depends only on shape and size, so a case does not change with the order in which
    // cases are asked for. The outline draws from rng before the line does; swapping them would
    // change both.
    std::mt19937 rng(1000u * static_cast<unsigned>(shape) + static_cast<unsigned>(n));
    CutCase c;
    c.outline = shape == Star ? SpikyStar(n, rng) : RandomComb(n, rng);
    std::uniform_real_distribution<float> tilt(-0.15f, 0.15f);
    // Short star spikes end below radius 0.45 and long ones reach at least 0.9, so a line at these
    // heights passes over the short tips and cuts only long spikes. Comb gaps have their floor at
    // 0.3 and teeth rise to at least 0.8.
    std::uniform_real_distribution<float> height = shape == Star ? std::uniform_real_distribution<float>(0.5f, 0.7f)
                                                                 : std::uniform_real_distribution<float>(0.5f, 0.8f);
    for (int attempt = 0; attempt < 1000 && c.crossings < 4; ++attempt)
    {
        const float y = height(rng), t = tilt(rng);
        // The ends lie at x = -3 and 3, well outside outlines that stay within -1 and 1. With y =
        // 0.6 and t = 0.1 the line runs from (-3, 0.3) to (3, 0.9), passing y at x = 0.
        c.start = {-3, y - 3 * t};
        c.end = {3, y + 3 * t};
        c.crossings = Crossings(c);
    }
    if (c.crossings < 4)
    {
        std::fprintf(stderr, "no cut with four crossings for shape %d, n %d\n", shape, n);
        std::exit(1);
    }
    return cases.emplace(std::pair{shape, n}, std::move(c)).first->second;
}

// The two half-planes of the cut line as large counter-clockwise quads.
std::pair<std::vector<BPoint>, std::vector<BPoint>> HalfPlanes(Vector2 s, Vector2 e)
{
    // Far larger than the outlines, so of each quad's edges only the one on the cut line touches
    // them.
    const double big = 1000;
    double ux = e.x - s.x, uy = e.y - s.y;
    const double l = std::hypot(ux, uy);
    // Needs two distinct ends; the cases keep them 6 apart in x.
    ux /= l, uy /= l;
    // The direction turned by 90 degrees counter-clockwise: (1, 0) gives (0, 1000).
    const double lx = -uy * big, ly = ux * big; // towards the left
    const BPoint p0{s.x - ux * big, s.y - uy * big}, p1{s.x + ux * big, s.y + uy * big};
    std::vector<BPoint> left = {p0, p1, {p1.x() + lx, p1.y() + ly}, {p0.x() + lx, p0.y() + ly}};
    // From p0 this quad goes away from the line first; following the line first, as the left one
    // does, would make it clockwise.
    std::vector<BPoint> right = {p0, {p0.x() - lx, p0.y() - ly}, {p1.x() - lx, p1.y() - ly}, p1};
    return {left, right};
}

void CountersFor(benchmark::State& state, const CutCase& c)
{
    state.SetComplexityN(static_cast<int64_t>(c.outline.size()));
    state.counters["crossings"] = c.crossings;
}

void BM_Ours(benchmark::State& state, int shape)
{
    // Fetched before the loop, so building the case is not timed.
    const CutCase& c = GetCase(shape, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        SliceSplit s = SliceGeometry::SplitOutline(c.outline, c.start, c.end);
        float a = s.areaA, b = s.areaB; // summed by the split, as the slicer takes them
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    CountersFor(state, c);
}

// BPolygon is a closed type, so the first point is repeated at the end: n points become n + 1. The
// ring must not be empty.
BPolygon ToBoost(const std::vector<BPoint>& ring)
{
    BPolygon p;
    bg::assign_points(p, ring);
    bg::append(p.outer(), ring.front());
    return p;
}

void BM_Boost(benchmark::State& state, int shape)
{
    const CutCase& c = GetCase(shape, static_cast<int>(state.range(0)));
    std::vector<BPoint> ring;
    for (Vector2 v : c.outline)
        ring.push_back({v.x, v.y});
    // The outline is converted and checked once, untimed; the half-planes depend on the cut and
    // are built inside the loop, as in the Clipper benchmark.
    const BPolygon outline = ToBoost(ring);
    std::string why;
    // Boost's intersection is only defined for valid polygons, so a time taken on an invalid one
    // would mean nothing.
    if (!bg::is_valid(outline, why))
    {
        state.SkipWithError(("invalid outline: " + why).c_str());
        return;
    }
    for (auto _ : state)
    {
        const auto [left, right] = HalfPlanes(c.start, c.end);
        BMulti a, b;
        bg::intersection(outline, ToBoost(left), a);
        bg::intersection(outline, ToBoost(right), b);
        double areaA = bg::area(a), areaB = bg::area(b);
        benchmark::DoNotOptimize(areaA);
        benchmark::DoNotOptimize(areaB);
    }
    CountersFor(state, c);
}

// Clipper works on integers; this puts 1048576 grid steps in a unit, a rounding of about a
// millionth.
constexpr double kClipperScale = 1 << 20;

ClipperLib::Path ToClipper(const std::vector<BPoint>& ring)
{
    ClipperLib::Path p;
    p.reserve(ring.size());
    for (const BPoint& v : ring)
        p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v.x() * kClipperScale)),
                       static_cast<ClipperLib::cInt>(std::llround(v.y() * kClipperScale)));
    return p;
}

double ClipperArea(const ClipperLib::Path& subject, const ClipperLib::Path& halfPlane)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(halfPlane, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // Clipper's areas are signed, holes counting negative, so the plain sum over the pieces is the
    // net area.
    double area = 0;
    for (const ClipperLib::Path& p : out)
        area += ClipperLib::Area(p);
    // Both axes were scaled, so the area carries the factor twice.
    return area / (kClipperScale * kClipperScale);
}

void BM_Clipper(benchmark::State& state, int shape)
{
    const CutCase& c = GetCase(shape, static_cast<int>(state.range(0)));
    std::vector<BPoint> ring;
    for (Vector2 v : c.outline)
        ring.push_back({v.x, v.y});
    const ClipperLib::Path subject = ToClipper(ring);
    for (auto _ : state)
    {
        const auto [left, right] = HalfPlanes(c.start, c.end);
        double areaA = ClipperArea(subject, ToClipper(left));
        double areaB = ClipperArea(subject, ToClipper(right));
        benchmark::DoNotOptimize(areaA);
        benchmark::DoNotOptimize(areaB);
    }
    CountersFor(state, c);
}

void BM_Triangulate(benchmark::State& state, int shape)
{
    const CutCase& c = GetCase(shape, static_cast<int>(state.range(0)));
    // Split once outside the loop: only the triangulation is timed.
    const SliceSplit s = SliceGeometry::SplitOutline(c.outline, c.start, c.end);
    for (auto _ : state)
    {
        std::vector<int> a = eng::TriangulateOutline(s.a), b = eng::TriangulateOutline(s.b);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    CountersFor(state, c);
}

// The three methods must agree on the areas before their speeds mean anything.
bool AreasAgree()
{
    for (int shape : {Star, Comb})
        for (int n : {16, 64, 256, 1024})
        {
            const CutCase& c = GetCase(shape, n);
            const SliceSplit s = SliceGeometry::SplitOutline(c.outline, c.start, c.end);
            // Computed from the points of the piece, not read from areaA, so this tests the
            // split's outline itself. Piece a is compared with the left half-plane.
            const double ours = SliceGeometry::GetArea(s.a);
            std::vector<BPoint> ring;
            for (Vector2 v : c.outline)
                ring.push_back({v.x, v.y});
            const auto [left, right] = HalfPlanes(c.start, c.end);
            BMulti a;
            bg::intersection(ToBoost(ring), ToBoost(left), a);
            const double boost = bg::area(a);
            const double clipper = ClipperArea(ToClipper(ring), ToClipper(left));
            // Relative to the whole outline: an area of 2 allows a difference of 0.0002.
            const double tol = 1e-4 * SliceGeometry::GetArea(c.outline);
            if (std::fabs(ours - boost) > tol || std::fabs(ours - clipper) > tol)
            {
                std::fprintf(stderr, "areas differ (shape %d, n %d): ours %.7f, boost %.7f, clipper %.7f\n", shape, n,
                             ours, boost, clipper);
                return false;
            }
        }
    return true;
}

// The sizes run 16, 64, 256, 1024, the same ones AreasAgree checks, so each timed case has been
// compared first. Names come out as cut/ours/star, with the size added by the library.
void Register()
{
    const char* shapes[] = {"star", "comb"};
    for (int shape : {Star, Comb})
    {
        const std::string s = shapes[shape];
        for (auto [name, fn] :
             {std::pair{"ours", &BM_Ours}, std::pair{"boost", &BM_Boost}, std::pair{"clipper", &BM_Clipper}})
            benchmark::RegisterBenchmark((std::string("cut/") + name + "/" + s).c_str(), fn, shape)
                ->RangeMultiplier(4)
                ->Range(16, 1024)
                ->Complexity(benchmark::oN);
        // Fitted to a square curve, where the cuts are fitted to a straight line.
        benchmark::RegisterBenchmark(("triangulate/" + s).c_str(), &BM_Triangulate, shape)
            ->RangeMultiplier(4)
            ->Range(16, 1024)
            ->Complexity(benchmark::oNSquared);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Runs before anything is registered, so a disagreement ends the program with 1 and no
    // timings.
    if (!AreasAgree())
        return 1;
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
