// Outline tracing: pick the shape, fill its holes, follow its edge with marching squares on the
// alpha values (so the edge sits where the anti-aliased ramp crosses the threshold), then simplify.
#include "platform/image/OutlineTrace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <numeric>

namespace eng
{

namespace
{

struct Pieces
{
    std::vector<int> label; // 0 = not opaque, else 1 + piece index
    std::vector<int> size;  // pixels per piece
    std::vector<int> first; // one pixel index of each piece
};

Pieces LabelPieces(const std::vector<uint8_t>& mask, int w, int h)
{
    Pieces p;
    p.label.assign(mask.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start)
    {
        if (!mask[start] || p.label[start])
            continue;
        int id = static_cast<int>(p.size.size()) + 1;
        p.size.push_back(0);
        p.first.push_back(start);
        p.label[start] = id;
        stack.push_back(start);
        while (!stack.empty())
        {
            int i = stack.back();
            stack.pop_back();
            ++p.size.back();
            int x = i % w, y = i / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    int j = ny * w + nx;
                    if (mask[j] && !p.label[j])
                    {
                        p.label[j] = id;
                        stack.push_back(j);
                    }
                }
        }
    }
    return p;
}

// Morphological closing with a disc; the result always contains the input.
std::vector<uint8_t> Close(const std::vector<uint8_t>& mask, int w, int h, int radius)
{
    std::vector<std::pair<int, int>> disc;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                disc.push_back({dx, dy});
    std::vector<uint8_t> grown(mask.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (!mask[y * w + x])
                continue;
            for (auto [dx, dy] : disc)
            {
                int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                    grown[ny * w + nx] = 1;
            }
        }
    std::vector<uint8_t> closed(mask);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            bool all = true;
            for (auto [dx, dy] : disc)
            {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || !grown[ny * w + nx])
                {
                    all = false;
                    break;
                }
            }
            if (all)
                closed[y * w + x] = 1;
        }
    return closed;
}

// Everything not reachable from outside the image through 4-connected non-shape pixels.
std::vector<uint8_t> FillHoles(const std::vector<uint8_t>& shape, int w, int h)
{
    std::vector<uint8_t> outside(shape.size(), 0);
    std::vector<int> stack;
    auto seed = [&](int x, int y)
    {
        int i = y * w + x;
        if (!shape[i] && !outside[i])
        {
            outside[i] = 1;
            stack.push_back(i);
        }
    };
    for (int x = 0; x < w; ++x)
        seed(x, 0), seed(x, h - 1);
    for (int y = 0; y < h; ++y)
        seed(0, y), seed(w - 1, y);
    while (!stack.empty())
    {
        int i = stack.back();
        stack.pop_back();
        int x = i % w, y = i / w;
        if (x > 0)
            seed(x - 1, y);
        if (x + 1 < w)
            seed(x + 1, y);
        if (y > 0)
            seed(x, y - 1);
        if (y + 1 < h)
            seed(x, y + 1);
    }
    std::vector<uint8_t> region(shape.size());
    for (size_t i = 0; i < shape.size(); ++i)
        region[i] = !outside[i];
    return region;
}

// Marching squares over pixel centres (with a ring of empty samples around the image). Inside
// corners are joined across saddles, matching 8-connected shapes. Returns every closed contour
// in pixel coordinates with y down.
std::vector<PolygonD> Contours(const std::vector<float>& field, int w, int h, float iso)
{
    const int W = w + 2, H = h + 2; // samples
    auto value = [&](int i, int j) { return field[static_cast<size_t>(j) * W + i]; };
    auto in = [&](int i, int j) { return value(i, j) > iso; };
    auto hEdge = [&](int i, int j) { return (j * W + i) * 2; };
    auto vEdge = [&](int i, int j) { return (j * W + i) * 2 + 1; };
    std::vector<int> next(static_cast<size_t>(W) * H * 2, -1);

    for (int j = 0; j + 1 < H; ++j)
        for (int i = 0; i + 1 < W; ++i)
        {
            bool tl = in(i, j), tr = in(i + 1, j), br = in(i + 1, j + 1), bl = in(i, j + 1);
            int top = hEdge(i, j), right = vEdge(i + 1, j), bottom = hEdge(i, j + 1), left = vEdge(i, j);
            if (tl && br && !tr && !bl)
            {
                next[right] = top;
                next[left] = bottom;
                continue;
            }
            if (tr && bl && !tl && !br)
            {
                next[top] = left;
                next[bottom] = right;
                continue;
            }
            // Walking the corners in the order tl, tr, br, bl: an edge entered from an outside
            // corner into an inside one is where the contour comes in; the reverse where it leaves.
            int entry = -1, exit = -1;
            const bool corner[4] = {tl, tr, br, bl};
            const int edge[4] = {top, right, bottom, left};
            for (int k = 0; k < 4; ++k)
            {
                bool a = corner[k], b = corner[(k + 1) % 4];
                if (!a && b)
                    entry = edge[k];
                else if (a && !b)
                    exit = edge[k];
            }
            if (entry >= 0 && exit >= 0)
                next[entry] = exit;
        }

    auto edgePoint = [&](int e)
    {
        int cell = e / 2;
        int i = cell % W, j = cell / W;
        int i2 = (e % 2 == 0) ? i + 1 : i, j2 = (e % 2 == 0) ? j : j + 1;
        float a = value(i, j), b = value(i2, j2);
        double t = (iso - a) / (b - a);
        // Sample (i, j) is the centre of pixel (i - 1, j - 1).
        return PointD{i - 0.5 + t * (i2 - i), j - 0.5 + t * (j2 - j)};
    };

    std::vector<PolygonD> loops;
    std::vector<uint8_t> seen(next.size(), 0);
    for (size_t e = 0; e < next.size(); ++e)
    {
        if (next[e] < 0 || seen[e])
            continue;
        PolygonD loop;
        int at = static_cast<int>(e);
        while (at >= 0 && !seen[at])
        {
            seen[at] = 1;
            loop.push_back(edgePoint(at));
            at = next[at];
        }
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    return loops;
}

// A kept outline point: where it stands and which traced point it came from (a merged corner
// stands between the traced points, so the two can differ).
struct Vertex
{
    size_t index;
    PointD pos;
};

// Farthest ring point strictly between ring indices a and b (walking forward) from segment pa-pb.
double SpanDeviation(const PolygonD& ring, size_t a, size_t b, PointD pa, PointD pb)
{
    const size_t n = ring.size();
    double worst = 0;
    for (size_t k = (a + 1) % n; k != b; k = (k + 1) % n)
        worst = std::max(worst, DistanceToSegment(ring[k], pa, pb));
    return worst;
}

bool LineIntersection(PointD p, PointD a, PointD b, PointD q, PointD& out)
{
    double d1x = a.x - p.x, d1y = a.y - p.y, d2x = q.x - b.x, d2y = q.y - b.y;
    double den = d1x * d2y - d1y * d2x;
    if (std::abs(den) < 1e-12)
        return false;
    double t = ((b.x - p.x) * d2y - (b.y - p.y) * d2x) / den;
    out = {p.x + t * d1x, p.y + t * d1y};
    return true;
}

// Douglas-Peucker on the ring, then a pass that drops every kept point whose removal still keeps
// the skipped stretch within the tolerance, then spacing: two points too close together become
// one, either of them or the corner where their neighbouring edges meet, whichever strays least.
std::vector<Vertex> Simplify(const PolygonD& ring, double tolerance, double spacing)
{
    const size_t n = ring.size();
    PolygonD dp = SimplifyClosed(ring, tolerance);
    std::vector<Vertex> keep;
    // SimplifyClosed keeps ring points in ring order; map them back to indices.
    for (size_t i = 0, k = 0; i < n && k < dp.size(); ++i)
        if (ring[i] == dp[k])
            keep.push_back({i, ring[i]}), ++k;

    auto span = [&](const Vertex& a, const Vertex& b) { return SpanDeviation(ring, a.index, b.index, a.pos, b.pos); };
    bool changed = true;
    while (changed && keep.size() > 3)
    {
        changed = false;
        for (size_t k = 0; k < keep.size() && keep.size() > 3;)
        {
            const Vertex& prev = keep[(k + keep.size() - 1) % keep.size()];
            const Vertex& next = keep[(k + 1) % keep.size()];
            if (span(prev, next) <= tolerance)
            {
                keep.erase(keep.begin() + static_cast<std::ptrdiff_t>(k));
                changed = true;
            }
            else
                ++k;
        }
    }

    for (bool again = true; again && keep.size() > 3;)
    {
        again = false;
        for (size_t k = 0; k < keep.size() && keep.size() > 3; ++k)
        {
            const size_t m = keep.size();
            const Vertex a = keep[k], b = keep[(k + 1) % m];
            if (std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y) >= spacing)
                continue;
            const Vertex before = keep[(k + m - 1) % m], after = keep[(k + 2) % m];
            // Candidates for the one point that replaces a and b.
            Vertex best = b;
            double bestDev = std::max(span(before, b), span(b, after));
            double devA = std::max(span(before, a), span(a, after));
            if (devA < bestDev)
                best = a, bestDev = devA;
            PointD corner;
            if (LineIntersection(before.pos, a.pos, b.pos, after.pos, corner) &&
                std::hypot(corner.x - a.pos.x, corner.y - a.pos.y) <= tolerance + spacing)
            {
                Vertex c{a.index, corner};
                double devC = std::max(span(before, c), span(c, after));
                if (devC < bestDev)
                    best = c, bestDev = devC;
            }
            keep[k] = best;
            keep.erase(keep.begin() + static_cast<std::ptrdiff_t>((k + 1) % m));
            again = true;
            break;
        }
    }
    return keep;
}

// Follows the edge of `shape` (holes filled) and simplifies it into r.outline. On failure sets
// r.error, and `crossed` when simplifying could not avoid self-crossings.
bool TraceRegion(const Image& image, const TraceOptions& o, const std::vector<uint8_t>& shape, TraceResult& r,
                 bool& crossed)
{
    const int w = image.w, h = image.h;
    r.region = FillHoles(shape, w, h);
    r.regionPixels = static_cast<int>(std::count(r.region.begin(), r.region.end(), 1));
    if (r.regionPixels < o.minArea)
    {
        r.error = "the shape is too small to trace (" + std::to_string(r.regionPixels) + " px)";
        return false;
    }

    // Inside samples keep their alpha (at least the threshold), outside ones stay below it, so the
    // contour follows exactly the chosen region while using the alpha ramp for sub-pixel position.
    const float iso = o.alphaThreshold - 0.5f;
    std::vector<float> field(static_cast<size_t>(w + 2) * (h + 2), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            size_t i = static_cast<size_t>(y) * w + x;
            float a = image.rgba[i * 4 + 3];
            bool opaque = a >= o.alphaThreshold;
            float v = r.region[i] ? (opaque ? a : 255.0f) : (opaque ? 0.0f : a);
            field[static_cast<size_t>(y + 1) * (w + 2) + x + 1] = v;
        }
    std::vector<PolygonD> loops = Contours(field, w, h, iso);
    if (loops.empty())
    {
        r.error = "no edge found around the shape";
        return false;
    }
    auto biggest = std::max_element(loops.begin(), loops.end(),
                                    [](const PolygonD& a, const PolygonD& b)
                                    { return std::abs(SignedArea(a)) < std::abs(SignedArea(b)); });
    PolygonD contour = std::move(*biggest);
    for (PointD& p : contour)
        p.y = h - p.y; // y up
    if (SignedArea(contour) < 0)
        std::reverse(contour.begin(), contour.end());
    r.contourPoints = static_cast<int>(contour.size());
    r.contourArea = SignedArea(contour);

    // Twice the area over the perimeter is the width of a strip; below a few pixels the shape is
    // a line, not something to cut.
    const double width = 2 * r.contourArea / Perimeter(contour);
    if (width < o.minWidth)
    {
        char buf[96];
        std::snprintf(buf, sizeof buf, "the shape is too thin (about %.1f px wide)", width);
        r.error = buf;
        return false;
    }

    for (double f : {1.0, 0.75, 0.5, 0.3, 0.15})
    {
        const double tol = o.tolerance * f;
        PolygonD poly;
        for (const Vertex& v : Simplify(contour, tol, o.minPointSpacing))
            poly.push_back(v.pos);
        if (poly.size() < 3 || !IsSimplePolygon(poly))
        {
            r.error = "the simplified outline crosses itself";
            crossed = true;
            continue;
        }
        double area = SignedArea(poly);
        if (area <= 0 || std::abs(area - r.contourArea) > o.maxAreaError * r.contourArea)
        {
            r.error = "the simplified outline loses too much area";
            continue;
        }
        double dev = 0;
        for (const PointD& p : contour)
            dev = std::max(dev, DistanceToBoundary(p, poly));
        if (dev > o.tolerance * 1.5)
        {
            r.error = "the simplified outline strays too far from the edge";
            continue;
        }
        r.outline = std::move(poly);
        r.area = area;
        r.maxDeviation = dev;
        r.ok = true;
        return true;
    }
    return false;
}

} // namespace

TraceResult TraceOutline(const Image& image, const TraceOptions& o)
{
    TraceResult r;
    if (image.Empty())
    {
        r.error = "the image has no pixels";
        return r;
    }
    if (!image.Valid())
    {
        r.error = "the image's pixel data does not match its size";
        return r;
    }
    const int w = image.w, h = image.h;
    const size_t count = static_cast<size_t>(w) * h;

    std::vector<uint8_t> mask(count);
    for (size_t i = 0; i < count; ++i)
        mask[i] = image.rgba[i * 4 + 3] >= o.alphaThreshold;
    Pieces pieces = LabelPieces(mask, w, h);
    r.pieces = static_cast<int>(pieces.size.size());
    if (r.pieces == 0)
    {
        r.error = "the image has no opaque pixels (alpha >= " + std::to_string(o.alphaThreshold) + ")";
        return r;
    }

    std::vector<int> order(pieces.size.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pieces.size[a] > pieces.size[b]; });
    const int largest = order[0];
    std::vector<int> parts; // other pieces too large to leave out
    for (size_t k = 1; k < order.size(); ++k)
        if (pieces.size[order[k]] >= o.minPieceShare * pieces.size[largest])
            parts.push_back(order[k]);

    std::vector<uint8_t> shape(count);
    for (size_t i = 0; i < count; ++i)
        shape[i] = pieces.label[i] == largest + 1;

    if (!parts.empty())
    {
        bool joined = false;
        for (int radius = 1; radius <= o.maxClosingRadius && !joined; ++radius)
        {
            std::vector<uint8_t> closed = Close(mask, w, h, radius);
            Pieces merged = LabelPieces(closed, w, h);
            int id = merged.label[pieces.first[largest]];
            bool all =
                std::all_of(parts.begin(), parts.end(), [&](int p) { return merged.label[pieces.first[p]] == id; });
            if (!all)
                continue;
            int opaque = 0, total = 0;
            for (size_t i = 0; i < count; ++i)
                if (merged.label[i] == id)
                    ++total, opaque += mask[i];
            if (total - opaque > o.maxClosingGrowth * opaque)
                break; // joining would invent too much area
            for (size_t i = 0; i < count; ++i)
                shape[i] = merged.label[i] == id;
            r.closingRadius = radius;
            joined = true;
        }
        if (!joined)
        {
            r.error = "the opaque area falls apart into " + std::to_string(parts.size() + 1) +
                      " large pieces (largest " + std::to_string(pieces.size[largest]) + " px, next " +
                      std::to_string(pieces.size[parts[0]]) + " px)";
            return r;
        }
    }
    for (size_t k = 0; k < pieces.size.size(); ++k)
        if (!shape[pieces.first[k]])
            ++r.droppedPieces, r.droppedPixels += pieces.size[k];

    // A shape whose outline pinches to a point (parts touching at a corner) cannot be simplified
    // without crossing itself; bridging the pinch a little, within the growth limit, fixes it.
    const int shapeOpaque = [&]
    {
        int n = 0;
        for (size_t i = 0; i < count; ++i)
            n += shape[i] && mask[i];
        return n;
    }();
    const std::vector<uint8_t> picked = shape;
    for (int radius = r.closingRadius;; ++radius)
    {
        if (radius > r.closingRadius)
        {
            std::vector<uint8_t> closed = Close(picked, w, h, radius);
            int grown = static_cast<int>(std::count(closed.begin(), closed.end(), 1)) - shapeOpaque;
            if (radius > o.maxClosingRadius || grown > o.maxClosingGrowth * shapeOpaque)
                return r; // keeps the error of the last try
            shape = std::move(closed);
        }
        r.error.clear();
        bool crossed = false;
        if (TraceRegion(image, o, shape, r, crossed))
        {
            r.closingRadius = radius;
            return r;
        }
        if (!crossed)
            return r;
    }
}

} // namespace eng
