// The render device on SDL2: a window or an off-screen output with the GL ES 2 renderer, or
// SDL's software renderer; drawing recorded per frame and sent at Present.
#include "platform/render/RenderDevice.h"

#include "platform/core/Ambient.h"
#include "platform/core/AppPause.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/render/TouchEvents.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng
{

namespace
{

// One recorded drawing step. Vertices and indices live in the frame's shared arrays.
struct Command
{
    enum Kind : uint8_t
    {
        Clear,
        Geometry,
        Fill,
        Clip,
        NoClip,
    } kind = Clear;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{};
    std::shared_ptr<const Texture> texture; // alive until the frame after next is recorded
    uint64_t textureVersion = 0;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_FRect rect{};
    SDL_Rect clip{};

    bool SameAs(const Command& o) const
    {
        return kind == o.kind && blend == o.blend && std::memcmp(&color, &o.color, sizeof color) == 0 &&
               textureVersion == o.textureVersion && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
               firstIndex == o.firstIndex && indexCount == o.indexCount &&
               std::memcmp(&rect, &o.rect, sizeof rect) == 0 && std::memcmp(&clip, &o.clip, sizeof clip) == 0;
    }
};

struct Frame
{
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void Clear()
    {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    bool SameAs(const Frame& o) const
    {
        if (commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
            indices.size() != o.indices.size())
            return false;
        for (size_t i = 0; i < commands.size(); ++i)
            if (!commands[i].SameAs(o.commands[i]))
                return false;
        static_assert(sizeof(SDL_Vertex) == 20, "vertices compare as bytes");
        return (vertices.empty() ||
                std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0) &&
               (indices.empty() || std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0);
    }
};

// How many leading commands of a and b are the same, vertices and indices included.
size_t CommonPrefix(const Frame& a, const Frame& b)
{
    const size_t n = std::min(a.commands.size(), b.commands.size());
    size_t k = 0;
    for (; k < n; ++k)
    {
        const Command& c = a.commands[k];
        if (!c.SameAs(b.commands[k]))
            break;
        const size_t v = static_cast<size_t>(c.firstVertex), vn = static_cast<size_t>(c.vertexCount);
        const size_t i = static_cast<size_t>(c.firstIndex), in = static_cast<size_t>(c.indexCount);
        if (vn && std::memcmp(a.vertices.data() + v, b.vertices.data() + v, vn * sizeof(SDL_Vertex)) != 0)
            break;
        if (in && std::memcmp(a.indices.data() + i, b.indices.data() + i, in * sizeof(int)) != 0)
            break;
    }
    return k;
}

// The first `count` commands of `from`, with their vertices and indices.
void CopyPrefix(const Frame& from, size_t count, Frame& to)
{
    to.Clear();
    to.commands.assign(from.commands.begin(), from.commands.begin() + static_cast<std::ptrdiff_t>(count));
    size_t vertices = 0, indices = 0;
    for (const Command& c : to.commands)
    {
        vertices = std::max(vertices, static_cast<size_t>(c.firstVertex + c.vertexCount));
        indices = std::max(indices, static_cast<size_t>(c.firstIndex + c.indexCount));
    }
    to.vertices.assign(from.vertices.begin(), from.vertices.begin() + static_cast<std::ptrdiff_t>(vertices));
    to.indices.assign(from.indices.begin(), from.indices.begin() + static_cast<std::ptrdiff_t>(indices));
}

// --- what changed between two frames -------------------------------------------------------

// One drawing step of a frame as it lands on the output: the command, the pixels it can touch
// (within its clip rectangle and the output) and the clip rectangle it is drawn under.
struct Step
{
    size_t command = 0;
    SDL_Rect box{};
    SDL_Rect clip{};
    bool clipped = false;
    uint64_t hash = 0;
};

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out)
{
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// The whole pixels a shape with these float bounds can touch: a pixel more on every side,
// whatever the rasteriser rounds; kept within a pixel of the output.
SDL_Rect PixelBox(float x0, float y0, float x1, float y1, int w, int h)
{
    const float lo = -1.0f, hiX = static_cast<float>(w) + 1, hiY = static_cast<float>(h) + 1;
    x0 = std::clamp(std::floor(x0) - 1, lo, hiX), y0 = std::clamp(std::floor(y0) - 1, lo, hiY);
    x1 = std::clamp(std::ceil(x1) + 1, lo, hiX), y1 = std::clamp(std::ceil(y1) + 1, lo, hiY);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

int64_t AreaOf(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

uint64_t Mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

uint64_t HashBytes(uint64_t h, const void* data, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8)
    {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = Mix(h, v);
    }
    uint64_t tail = 0;
    if (n)
        std::memcpy(&tail, p, n);
    return Mix(h, tail ^ n);
}

// The drawing steps of a frame, in order; steps that can touch no pixel are left out. False when
// the frame does not begin by clearing the whole output (after setting the clip rectangle at
// most): what such a frame shows depends on what the output held before it.
bool StepsOf(const Frame& f, int w, int h, std::vector<Step>& steps)
{
    steps.clear();
    const SDL_Rect screen{0, 0, w, h};
    SDL_Rect clip = screen;
    bool clipped = false, cleared = false;
    for (size_t i = 0; i < f.commands.size(); ++i)
    {
        const Command& c = f.commands[i];
        if (c.kind == Command::Clip)
        {
            clipped = true;
            clip = c.clip;
            continue;
        }
        if (c.kind == Command::NoClip)
        {
            clipped = false;
            clip = screen;
            continue;
        }
        if (!cleared && c.kind != Command::Clear)
            return false;
        cleared = true;
        Step s;
        s.command = i;
        s.clipped = clipped && c.kind != Command::Clear; // clearing ignores the clip rectangle
        s.clip = s.clipped ? clip : screen;
        SDL_Rect reach = screen;
        if (c.kind == Command::Geometry || c.kind == Command::Fill)
        {
            float x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.w, y1 = c.rect.y + c.rect.h;
            if (c.kind == Command::Geometry)
            {
                x0 = y0 = 1e30f, x1 = y1 = -1e30f;
                for (int v = 0; v < c.vertexCount; ++v)
                {
                    const SDL_FPoint& p = f.vertices[static_cast<size_t>(c.firstVertex + v)].position;
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
            }
            reach = PixelBox(x0, y0, x1, y1, w, h);
        }
        SDL_Rect within;
        if (!Intersect(reach, s.clip, within) || !Intersect(within, screen, s.box))
            continue;
        uint64_t hash = Mix(c.kind, c.blend);
        hash = HashBytes(hash, &c.color, sizeof c.color);
        hash = Mix(hash, c.textureVersion);
        hash = HashBytes(hash, &c.rect, sizeof c.rect);
        hash = HashBytes(hash, &s.box, sizeof s.box);
        hash = HashBytes(hash, &s.clip, sizeof s.clip);
        hash =
            HashBytes(hash, f.vertices.data() + c.firstVertex, static_cast<size_t>(c.vertexCount) * sizeof(SDL_Vertex));
        hash = HashBytes(hash, f.indices.data() + c.firstIndex, static_cast<size_t>(c.indexCount) * sizeof(int));
        s.hash = hash;
        steps.push_back(s);
    }
    return cleared;
}

// Whether two steps draw exactly the same pixels.
bool SameStep(const Frame& fa, const Step& a, const Frame& fb, const Step& b)
{
    const Command& x = fa.commands[a.command];
    const Command& y = fb.commands[b.command];
    return a.hash == b.hash && x.kind == y.kind && x.blend == y.blend &&
           std::memcmp(&x.color, &y.color, sizeof x.color) == 0 && x.textureVersion == y.textureVersion &&
           std::memcmp(&x.rect, &y.rect, sizeof x.rect) == 0 && a.clipped == b.clipped &&
           std::memcmp(&a.clip, &b.clip, sizeof a.clip) == 0 && std::memcmp(&a.box, &b.box, sizeof a.box) == 0 &&
           x.vertexCount == y.vertexCount && x.indexCount == y.indexCount &&
           (x.vertexCount == 0 || std::memcmp(fa.vertices.data() + x.firstVertex, fb.vertices.data() + y.firstVertex,
                                              static_cast<size_t>(x.vertexCount) * sizeof(SDL_Vertex)) == 0) &&
           (x.indexCount == 0 || std::memcmp(fa.indices.data() + x.firstIndex, fb.indices.data() + y.firstIndex,
                                             static_cast<size_t>(x.indexCount) * sizeof(int)) == 0);
}

int TriangleCount(const Command& c) { return (c.indexCount ? c.indexCount : c.vertexCount) / 3; }

// The vertex of corner k of triangle t of a geometry command.
const SDL_Vertex& Corner(const Frame& f, const Command& c, int t, int k)
{
    const int i = c.indexCount ? f.indices[static_cast<size_t>(c.firstIndex + t * 3 + k)] : t * 3 + k;
    return f.vertices[static_cast<size_t>(c.firstVertex + i)];
}

// Gathers boxes in drawing order into fewer ones: a box joins the one before when that costs
// little more than the two apart (glyphs of a line of text, the quads of a framed box).
class BoxGatherer
{
  public:
    explicit BoxGatherer(std::vector<SDL_Rect>& out) : m_out(out), m_first(out.size()) {}
    void Add(const SDL_Rect& r)
    {
        if (r.w <= 0 || r.h <= 0)
            return;
        if (m_open)
        {
            const SDL_Rect u = UnionOf(m_cur, r);
            if (AreaOf(u) <= AreaOf(m_cur) + 2 * AreaOf(r))
            {
                m_cur = u;
                return;
            }
            m_out.push_back(m_cur);
        }
        m_cur = r;
        m_open = true;
    }
    // Closes the last box; neighbours are joined until at most `most` boxes remain.
    void Finish(size_t most = 16)
    {
        if (m_open)
            m_out.push_back(m_cur);
        m_open = false;
        while (m_out.size() - m_first > most)
        {
            size_t best = m_first;
            int64_t bestExtra = INT64_MAX;
            for (size_t k = m_first; k + 1 < m_out.size(); ++k)
            {
                const int64_t extra = AreaOf(UnionOf(m_out[k], m_out[k + 1])) - AreaOf(m_out[k]) - AreaOf(m_out[k + 1]);
                if (extra < bestExtra)
                    bestExtra = extra, best = k;
            }
            m_out[best] = UnionOf(m_out[best], m_out[best + 1]);
            m_out.erase(m_out.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        }
    }

  private:
    std::vector<SDL_Rect>& m_out;
    size_t m_first;
    SDL_Rect m_cur{};
    bool m_open = false;
};

// The pixels triangle t of a step can touch (empty when none).
SDL_Rect TriangleBox(const Frame& f, const Step& s, int t, int w, int h)
{
    const Command& c = f.commands[s.command];
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 3; ++k)
    {
        const SDL_FPoint& p = Corner(f, c, t, k).position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    SDL_Rect box;
    return Intersect(PixelBox(x0, y0, x1, y1, w, h), s.box, box) ? box : SDL_Rect{};
}

// Everywhere a step can touch, as a few boxes.
void AddReach(const Frame& f, const Step& s, int w, int h, std::vector<SDL_Rect>& out)
{
    const Command& c = f.commands[s.command];
    if (c.kind != Command::Geometry)
    {
        out.push_back(s.box);
        return;
    }
    BoxGatherer g(out);
    for (int t = 0, n = TriangleCount(c); t < n; ++t)
        g.Add(TriangleBox(f, s, t, w, h));
    g.Finish();
}

// Two geometry steps that differ at most in where their vertices are and how they are coloured.
bool SameShape(const Frame& fa, const Step& a, const Frame& fb, const Step& b)
{
    const Command& x = fa.commands[a.command];
    const Command& y = fb.commands[b.command];
    return x.kind == Command::Geometry && y.kind == Command::Geometry && x.blend == y.blend &&
           x.textureVersion == y.textureVersion && a.clipped == b.clipped &&
           std::memcmp(&a.clip, &b.clip, sizeof a.clip) == 0 && x.vertexCount == y.vertexCount &&
           x.indexCount == y.indexCount &&
           (x.indexCount == 0 || std::memcmp(fa.indices.data() + x.firstIndex, fb.indices.data() + y.firstIndex,
                                             static_cast<size_t>(x.indexCount) * sizeof(int)) == 0);
}

// Where two steps of the same shape differ: the triangles whose corners moved or changed colour,
// where they were and where they are. A pixel no such triangle touches is covered by the same
// unchanged triangles, in the same order, in both.
void AddChangedTriangles(const Frame& fa, const Step& a, const Frame& fb, const Step& b, int w, int h,
                         std::vector<SDL_Rect>& out)
{
    const Command& x = fa.commands[a.command];
    const Command& y = fb.commands[b.command];
    BoxGatherer g(out);
    for (int t = 0, n = TriangleCount(x); t < n; ++t)
    {
        bool same = true;
        for (int k = 0; k < 3 && same; ++k)
            same = std::memcmp(&Corner(fa, x, t, k), &Corner(fb, y, t, k), sizeof(SDL_Vertex)) == 0;
        if (!same)
        {
            g.Add(TriangleBox(fa, a, t, w, h));
            g.Add(TriangleBox(fb, b, t, w, h));
        }
    }
    g.Finish();
}

// Whether a geometry command is two triangles that halve an upright rectangle along one
// diagonal, filling it exactly; then r is that rectangle.
bool FilledRect(const Frame& f, const Command& c, SDL_FRect& r)
{
    if (c.kind != Command::Geometry || TriangleCount(c) != 2)
        return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int q = 0; q < 2; ++q)
        for (int k = 0; k < 3; ++k)
        {
            const SDL_FPoint& p = Corner(f, c, q, k).position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    int missing[2] = {};
    for (int q = 0; q < 2; ++q)
    {
        int used = 0; // a bit for each corner: 1 right, 2 bottom
        for (int k = 0; k < 3; ++k)
        {
            const SDL_FPoint& p = Corner(f, c, q, k).position;
            if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1))
                return false;
            used |= 1 << ((p.x == x1 ? 1 : 0) | (p.y == y1 ? 2 : 0));
        }
        if (__builtin_popcount(static_cast<unsigned>(used)) != 3)
            return false;
        missing[q] = __builtin_ctz(static_cast<unsigned>(~used & 15));
    }
    if ((missing[0] ^ missing[1]) != 3) // the corners left out are opposite
        return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Whether a step replaces every pixel of `area`: drawn without blending over a rectangle that
// holds it, within its clip.
bool Hides(const Frame& f, const Step& s, const SDL_Rect& area)
{
    const Command& c = f.commands[s.command];
    if (c.kind == Command::Clear)
        return true;
    SDL_FRect r;
    if (c.blend != SDL_BLENDMODE_NONE)
        return false;
    if (c.kind == Command::Fill)
        r = c.rect;
    else if (!FilledRect(f, c, r))
        return false;
    SDL_Rect inClip;
    return Intersect(area, s.clip, inClip) && std::memcmp(&inClip, &area, sizeof area) == 0 &&
           r.x <= static_cast<float>(area.x) && r.y <= static_cast<float>(area.y) &&
           r.x + r.w >= static_cast<float>(area.x + area.w) && r.y + r.h >= static_cast<float>(area.y + area.h);
}

// Whether the frame ends in a plain black veil over the whole output (a fade to or from black):
// its last drawing step, blended, black, covering every pixel. Then `at` is that step's command.
bool VeilOf(const Frame& f, const std::vector<Step>& steps, int w, int h, size_t& at)
{
    if (steps.empty())
        return false;
    const Step& s = steps.back();
    const Command& c = f.commands[s.command];
    if (c.blend != SDL_BLENDMODE_BLEND || s.clipped)
        return false;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    SDL_FRect r;
    if (c.kind == Command::Fill)
    {
        if (c.color.r || c.color.g || c.color.b)
            return false;
        r = c.rect;
    }
    else if (c.kind == Command::Geometry)
    {
        if (c.texture || !FilledRect(f, c, r))
            return false;
        for (int v = 0; v < c.vertexCount; ++v)
        {
            const SDL_Color& colour = f.vertices[static_cast<size_t>(c.firstVertex + v)].color;
            if (colour.r || colour.g || colour.b)
                return false;
        }
    }
    else
        return false;
    if (r.x > 0 || r.y > 0 || r.x + r.w < fw || r.y + r.h < fh)
        return false;
    at = s.command;
    return true;
}

// Where frame `now` can differ from frame `before` on the output, as disjoint rectangles: a
// pixel outside them is touched by the same steps, in the same order, in both frames, so it
// keeps the colour `before` left. The steps both frames share are found as a longest common
// subsequence; the rest mark where they reach. False when the whole output may differ. `b` holds
// the steps of `now` (StepsOf), which begins by clearing the output.
bool ChangedRegion(const Frame& before, const Frame& now, const std::vector<Step>& b, int w, int h,
                   std::vector<SDL_Rect>& rects)
{
    rects.clear();
    thread_local std::vector<Step> a;
    if (!StepsOf(before, w, h, a))
        return false;
    // Shared beginnings and ends first; the middle by a longest common subsequence of hashes.
    size_t head = 0;
    while (head < a.size() && head < b.size() && SameStep(before, a[head], now, b[head]))
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           SameStep(before, a[a.size() - 1 - tail], now, b[b.size() - 1 - tail]))
        ++tail;
    const size_t n = a.size() - head - tail, m = b.size() - head - tail;
    constexpr size_t kMaxTable = 1u << 18;
    if ((n + 1) * (m + 1) > kMaxTable)
        return false;
    std::vector<uint16_t> lcs((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = a[head + i].hash == b[head + j].hash ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                                            : std::max(at(i + 1, j), at(i, j + 1));
    // Between two shared steps: the steps only `before` has and those only `now` has. When they
    // pair up shape for shape (sprites that moved, a count that changed colour), only their
    // changed triangles count; otherwise everywhere any of them reaches.
    std::vector<size_t> gone, came;
    auto closeGap = [&]
    {
        bool paired = gone.size() == came.size();
        for (size_t k = 0; k < gone.size() && paired; ++k)
            paired = SameShape(before, a[gone[k]], now, b[came[k]]);
        for (size_t k = 0; k < gone.size(); ++k)
            if (paired)
                AddChangedTriangles(before, a[gone[k]], now, b[came[k]], w, h, rects);
            else
                AddReach(before, a[gone[k]], w, h, rects);
        if (!paired)
            for (size_t k : came)
                AddReach(now, b[k], w, h, rects);
        gone.clear();
        came.clear();
    };
    size_t i = 0, j = 0;
    while (i < n || j < m)
    {
        if (i < n && j < m && a[head + i].hash == b[head + j].hash && at(i, j) == at(i + 1, j + 1) + 1)
        {
            if (SameStep(before, a[head + i], now, b[head + j]))
                closeGap();
            else
                gone.push_back(head + i), came.push_back(head + j);
            ++i, ++j;
        }
        else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1)))
            gone.push_back(head + i++);
        else
            came.push_back(head + j++);
    }
    closeGap();
    if (rects.size() > 512)
        return false;
    // Disjoint rectangles, few of them: overlapping ones (and any whose union costs no more than
    // both) are merged, then the pair whose union adds least until there are few enough.
    constexpr size_t kMaxRects = 6;
    for (;;)
    {
        size_t bi = 0, bj = 0;
        bool overlap = false;
        int64_t bestExtra = INT64_MAX;
        for (size_t x = 0; x < rects.size() && !overlap; ++x)
            for (size_t y = x + 1; y < rects.size(); ++y)
            {
                const int64_t extra = AreaOf(UnionOf(rects[x], rects[y])) - AreaOf(rects[x]) - AreaOf(rects[y]);
                if (SDL_HasIntersection(&rects[x], &rects[y]) || extra <= 0)
                {
                    bi = x, bj = y, overlap = true;
                    break;
                }
                if (extra < bestExtra)
                    bestExtra = extra, bi = x, bj = y;
            }
        if (!overlap && rects.size() <= kMaxRects)
            break;
        rects[bi] = UnionOf(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }

    return true;
}

// Quads drawn from a texture with see-through margins, blended: each quad (four vertices, two
// triangles over its diagonal, upright texture coordinates, one colour) is cut down to the parts
// over texels that show (the picture's visible box, or each of its visible column spans, such as
// the glyphs of a text, apart), with the texel around them that filtering reaches; a quad over
// none is left out. Every pixel left out would have kept its colour. False when the geometry is
// not such quads; else `verts` and `kept` hold the quads that remain.
bool TrimQuads(const SDL_Vertex* v, int n, const int* indices, int count, const Texture& t,
               std::vector<SDL_Vertex>& verts, std::vector<int>& kept)
{
    const Texture::TexelBox& box = t.visibleBox();
    const std::vector<Texture::TexelBox>& spans = t.visibleSpans();
    const int tw = t.width(), th = t.height();
    if (!indices || n % 4 != 0 || count != n / 4 * 6 || tw <= 0 || th <= 0 ||
        (spans.empty() && box.x0 <= 1 && box.y0 <= 1 && box.x1 >= tw - 1 && box.y1 >= th - 1 && box.x1 > box.x0))
        return false;
    const bool none = box.x1 <= box.x0; // every texel see-through
    const Texture::TexelBox* parts = spans.empty() ? &box : spans.data();
    const size_t partCount = spans.empty() ? 1 : spans.size();
    verts.clear();
    kept.clear();
    // Looked over whole first, then cut.
    for (int pass = 0; pass < 2; ++pass)
        for (int q = 0; q < n / 4; ++q)
        {
            const SDL_Vertex* c = v + q * 4;
            const int* ix = indices + q * 6;
            for (int k = 0; k < 6; ++k)
                if (ix[k] < q * 4 || ix[k] >= q * 4 + 4)
                    return false;
            // Corners by texture coordinate: 0 (low u, low v), 1 (high u), 2 (high v), 3 (both high).
            const float u0 = std::min({c[0].tex_coord.x, c[1].tex_coord.x, c[2].tex_coord.x, c[3].tex_coord.x});
            const float u1 = std::max({c[0].tex_coord.x, c[1].tex_coord.x, c[2].tex_coord.x, c[3].tex_coord.x});
            const float v0 = std::min({c[0].tex_coord.y, c[1].tex_coord.y, c[2].tex_coord.y, c[3].tex_coord.y});
            const float v1 = std::max({c[0].tex_coord.y, c[1].tex_coord.y, c[2].tex_coord.y, c[3].tex_coord.y});
            if (!(u0 < u1) || !(v0 < v1))
                return false;
            int at[4] = {-1, -1, -1, -1}, cornerOf[4] = {};
            for (int k = 0; k < 4; ++k)
            {
                const SDL_FPoint& uv = c[k].tex_coord;
                if ((uv.x != u0 && uv.x != u1) || (uv.y != v0 && uv.y != v1) ||
                    std::memcmp(&c[k].color, &c[0].color, sizeof c[0].color) != 0)
                    return false;
                const int corner = (uv.x == u1 ? 1 : 0) | (uv.y == v1 ? 2 : 0);
                if (at[corner] >= 0)
                    return false;
                at[corner] = k;
                cornerOf[k] = corner;
            }
            // Two triangles that share a diagonal of the quad: together they cover it.
            int shared = 0, uses[4] = {};
            for (int k = 0; k < 3; ++k)
                uses[ix[k] - q * 4] |= 1;
            for (int k = 3; k < 6; ++k)
                uses[ix[k] - q * 4] |= 2;
            for (int k = 0; k < 4; ++k)
                shared |= uses[k] == 3 ? 1 << k : 0;
            const int diagonalA = 1 << at[0] | 1 << at[3], diagonalB = 1 << at[1] | 1 << at[2];
            if ((shared != diagonalA && shared != diagonalB) || uses[0] == 0 || uses[1] == 0 || uses[2] == 0 ||
                uses[3] == 0)
                return false;
            const SDL_FPoint p0 = c[at[0]].position, pu = c[at[1]].position, pv = c[at[2]].position,
                             p3 = c[at[3]].position;
            const SDL_FPoint du{pu.x - p0.x, pu.y - p0.y}, dv{pv.x - p0.x, pv.y - p0.y};
            if (std::fabs(p0.x + du.x + dv.x - p3.x) > 0.01f || std::fabs(p0.y + du.y + dv.y - p3.y) > 0.01f)
                return false; // not a parallelogram: the coordinates do not run straight across it
            if (pass == 0 || none)
                continue;
            for (size_t s = 0; s < partCount; ++s)
            {
                const Texture::TexelBox& b = parts[s];
                const float nu0 = std::max(u0, static_cast<float>(b.x0 - 1) / static_cast<float>(tw));
                const float nu1 = std::min(u1, static_cast<float>(b.x1 + 1) / static_cast<float>(tw));
                const float nv0 = std::max(v0, static_cast<float>(b.y0 - 1) / static_cast<float>(th));
                const float nv1 = std::min(v1, static_cast<float>(b.y1 + 1) / static_cast<float>(th));
                if (!(nu0 < nu1) || !(nv0 < nv1))
                    continue; // nothing of it shows here
                const int base = static_cast<int>(verts.size());
                for (int k = 0; k < 4; ++k)
                {
                    const int corner = cornerOf[k];
                    SDL_Vertex out = c[k];
                    if (nu0 > u0 || nu1 < u1 || nv0 > v0 || nv1 < v1)
                    {
                        const float u = corner & 1 ? nu1 : nu0, w = corner & 2 ? nv1 : nv0;
                        const float fu = (u - u0) / (u1 - u0), fv = (w - v0) / (v1 - v0);
                        out.position = {p0.x + du.x * fu + dv.x * fv, p0.y + du.y * fu + dv.y * fv};
                        out.tex_coord = {u, w};
                    }
                    verts.push_back(out);
                }
                for (int k = 0; k < 6; ++k)
                    kept.push_back(base + ix[k] - q * 4);
            }
        }
    return true;
}

// Records the n vertices (and indices) of geometry `cmd` over a texture with an even middle,
// the triangles that lie wholly over it in its colour without the texture, in runs that keep the
// drawing order; false (nothing recorded) when no triangle lies there. Returns the draw calls
// recorded in `calls`.
struct SplitScratch
{
    std::vector<int> order;
    std::vector<SDL_Vertex> block;
    std::vector<char> flat;
};
bool SplitEven(Frame& f, const Command& cmd, SDL_BlendMode blend, const Texture& texture, const SDL_Vertex* out, int n,
               const int* indices, int count, SplitScratch& scratch, int& calls)
{
    const Texture::TexelBox& even = texture.evenBox();
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    // A sample reaches the texel it falls in and the next ones: a texel's width to spare.
    auto inside = [&](const SDL_Vertex& p)
    {
        const float x = p.tex_coord.x * tw, y = p.tex_coord.y * th;
        return texture.plain() || (x - 1 >= static_cast<float>(even.x0) && x + 1 <= static_cast<float>(even.x1) &&
                                   y - 1 >= static_cast<float>(even.y0) && y + 1 <= static_cast<float>(even.y1));
    };
    const int triangles = (indices ? count : n) / 3;
    auto corner = [&](int t, int k) -> const SDL_Vertex& { return out[indices ? indices[t * 3 + k] : t * 3 + k]; };
    std::vector<char>& flat = scratch.flat;
    flat.assign(static_cast<size_t>(triangles), 0);
    int flats = 0;
    for (int t = 0; t < triangles; ++t)
        if (inside(corner(t, 0)) && inside(corner(t, 1)) && inside(corner(t, 2)))
            flat[static_cast<size_t>(t)] = 1, ++flats;
    if (flats == 0)
        return false;
    std::vector<SDL_Vertex>& block = scratch.block;
    block.assign(out, out + n);
    std::vector<int>& order = scratch.order;
    order.clear();
    for (int t = 0; t < triangles * 3; ++t)
        order.push_back(indices ? indices[t] : t);
    f.vertices.resize(static_cast<size_t>(cmd.firstVertex));
    const uint8_t* colour = texture.evenColour();
    auto times = [](Uint8 a, uint8_t b) { return static_cast<Uint8>((a * b + 127) / 255); };
    for (int t0 = 0; t0 < triangles;)
    {
        const bool plain = flat[static_cast<size_t>(t0)] != 0;
        int t1 = t0;
        while (t1 < triangles && (flat[static_cast<size_t>(t1)] != 0) == plain)
            ++t1;
        Command run = cmd;
        if (plain)
            run.texture.reset(), run.textureVersion = 0;
        run.firstVertex = static_cast<int>(f.vertices.size());
        run.vertexCount = (t1 - t0) * 3;
        run.firstIndex = run.indexCount = 0;
        bool opaque = plain || texture.opaque();
        for (int i = t0 * 3; i < t1 * 3; ++i)
        {
            SDL_Vertex p = block[static_cast<size_t>(order[static_cast<size_t>(i)])];
            if (plain)
                p.color = {times(p.color.r, colour[0]), times(p.color.g, colour[1]), times(p.color.b, colour[2]),
                           times(p.color.a, colour[3])};
            opaque = opaque && p.color.a == 255;
            f.vertices.push_back(p);
        }
        run.blend = opaque && blend == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blend;
        f.commands.push_back(std::move(run));
        ++calls;
        t0 = t1;
    }
    return true;
}

bool SoftwareAskedFor()
{
    const char* e = std::getenv("TOVARA_RENDERER");
    return e && std::strcmp(e, "software") == 0;
}

// The index of the named render driver, or -1.
int RenderDriverIndex(const char* name)
{
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i)
    {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0)
            return i;
    }
    return -1;
}

// Pixels set aside from the off-screen GL output and put back, copied as they are (the software
// GPU copies rows of memory when the layout matches the output's, as it does here): a picture
// that stays the same under what changes costs a copy instead of drawing its layers again. Done
// with GL calls of its own beside SDL's renderer, so every GL state it touches is put back.
class PixelStore
{
  public:
    // Loads the GL calls it needs; false when the context lacks them (then nothing is stored).
    bool Load()
    {
        auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
        m_blit = reinterpret_cast<BlitFn>(get("glBlitFramebuffer"));
        m_genTextures = reinterpret_cast<void (*)(int, unsigned*)>(get("glGenTextures"));
        m_deleteTextures = reinterpret_cast<void (*)(int, const unsigned*)>(get("glDeleteTextures"));
        m_bindTexture = reinterpret_cast<void (*)(unsigned, unsigned)>(get("glBindTexture"));
        m_texImage = reinterpret_cast<TexImageFn>(get("glTexImage2D"));
        m_genFramebuffers = reinterpret_cast<void (*)(int, unsigned*)>(get("glGenFramebuffers"));
        m_deleteFramebuffers = reinterpret_cast<void (*)(int, const unsigned*)>(get("glDeleteFramebuffers"));
        m_bindFramebuffer = reinterpret_cast<void (*)(unsigned, unsigned)>(get("glBindFramebuffer"));
        m_attach =
            reinterpret_cast<void (*)(unsigned, unsigned, unsigned, unsigned, int)>(get("glFramebufferTexture2D"));
        m_status = reinterpret_cast<unsigned (*)(unsigned)>(get("glCheckFramebufferStatus"));
        m_getIntegers = reinterpret_cast<void (*)(unsigned, int*)>(get("glGetIntegerv"));
        m_isEnabled = reinterpret_cast<unsigned char (*)(unsigned)>(get("glIsEnabled"));
        m_enable = reinterpret_cast<void (*)(unsigned)>(get("glEnable"));
        m_disable = reinterpret_cast<void (*)(unsigned)>(get("glDisable"));
        m_getError = reinterpret_cast<unsigned (*)()>(get("glGetError"));
        m_getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(get("glGetString"));
        const auto* version = m_getString ? m_getString(kVersion) : nullptr;
        // glBlitFramebuffer is OpenGL ES 3's ("OpenGL ES 3.2 Mesa ..."); a 2.0 context may still
        // hand out the pointer.
        const bool es3 = version && std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES ", 10) == 0 &&
                         version[10] >= '3' && version[10] <= '9';
        m_loaded = es3 && m_blit && m_genTextures && m_deleteTextures && m_bindTexture && m_texImage &&
                   m_genFramebuffers && m_deleteFramebuffers && m_bindFramebuffer && m_attach && m_status &&
                   m_getIntegers && m_isEnabled && m_enable && m_disable && m_getError;
        return m_loaded;
    }
    bool loaded() const { return m_loaded; }
    bool made() const { return m_fbo != 0; }

    // A store of w x h pixels; false when it cannot be made.
    bool Make(SDL_Renderer* r, int w, int h)
    {
        if (m_fbo && m_w == w && m_h == h)
            return true;
        Free(r);
        if (!m_loaded)
            return false;
        SDL_RenderFlush(r);
        int texture = 0, read = 0, draw = 0;
        m_getIntegers(kTextureBinding2D, &texture);
        m_getIntegers(kReadFramebufferBinding, &read);
        m_getIntegers(kDrawFramebufferBinding, &draw);
        while (m_getError() != 0)
        {
        }
        m_genTextures(1, &m_texture);
        m_bindTexture(kTexture2D, m_texture);
        // The output's own layout (blue, green, red, alpha bytes), so copies are plain rows.
        m_texImage(kTexture2D, 0, kBgra, w, h, 0, kBgra, kUnsignedByte, nullptr);
        m_genFramebuffers(1, &m_fbo);
        m_bindFramebuffer(kReadFramebuffer, m_fbo);
        m_attach(kReadFramebuffer, kColorAttachment0, kTexture2D, m_texture, 0);
        const bool ok = m_status(kReadFramebuffer) == kFramebufferComplete && m_getError() == 0;
        m_bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(read));
        m_bindFramebuffer(kDrawFramebuffer, static_cast<unsigned>(draw));
        m_bindTexture(kTexture2D, static_cast<unsigned>(texture));
        m_w = w, m_h = h;
        if (!ok)
            Free(r);
        return ok;
    }
    void Free(SDL_Renderer* r)
    {
        if (m_fbo && r)
        {
            SDL_RenderFlush(r);
            m_deleteFramebuffers(1, &m_fbo);
            m_deleteTextures(1, &m_texture);
        }
        m_fbo = m_texture = 0;
        m_w = m_h = 0;
    }

    // Copies rectangles of the output (pixels, top-left origin) into the store, or back out of
    // it, to the same place. The output is the renderer's current target: the off-screen window.
    void Take(SDL_Renderer* r, const SDL_Rect* rects, size_t n) { Copy(r, rects, n, true); }
    void Put(SDL_Renderer* r, const SDL_Rect* rects, size_t n) { Copy(r, rects, n, false); }

  private:
    using BlitFn = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);
    using TexImageFn = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
    static constexpr unsigned kVersion = 0x1F02, kTexture2D = 0x0DE1, kTextureBinding2D = 0x8069, kBgra = 0x80E1,
                              kUnsignedByte = 0x1401, kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9,
                              kReadFramebufferBinding = 0x8CAA, kDrawFramebufferBinding = 0x8CA6,
                              kColorAttachment0 = 0x8CE0, kFramebufferComplete = 0x8CD5, kScissorTest = 0x0C11,
                              kColorBufferBit = 0x4000, kNearest = 0x2600;

    void Copy(SDL_Renderer* r, const SDL_Rect* rects, size_t n, bool take)
    {
        if (!m_fbo || n == 0)
            return;
        SDL_RenderFlush(r); // what SDL has batched lands first
        int read = 0, draw = 0;
        m_getIntegers(kReadFramebufferBinding, &read);
        m_getIntegers(kDrawFramebufferBinding, &draw);
        const bool scissor = m_isEnabled(kScissorTest) != 0;
        if (scissor)
            m_disable(kScissorTest);
        // The output counts rows from the bottom; the store holds them as the output's memory
        // does, so a row of the output is a row of the store, upside down in GL's terms.
        if (take)
            m_bindFramebuffer(kDrawFramebuffer, m_fbo);
        else
            m_bindFramebuffer(kReadFramebuffer, m_fbo);
        for (size_t i = 0; i < n; ++i)
        {
            const SDL_Rect& a = rects[i];
            const int x0 = std::max(0, a.x), x1 = std::min(m_w, a.x + a.w);
            const int y0 = std::max(0, a.y), y1 = std::min(m_h, a.y + a.h);
            if (x0 >= x1 || y0 >= y1)
                continue;
            if (take)
                m_blit(x0, m_h - y1, x1, m_h - y0, x0, y1, x1, y0, kColorBufferBit, kNearest);
            else
                m_blit(x0, y0, x1, y1, x0, m_h - y0, x1, m_h - y1, kColorBufferBit, kNearest);
        }
        m_bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(read));
        m_bindFramebuffer(kDrawFramebuffer, static_cast<unsigned>(draw));
        if (scissor)
            m_enable(kScissorTest);
    }

    bool m_loaded = false;
    unsigned m_texture = 0, m_fbo = 0;
    int m_w = 0, m_h = 0;
    BlitFn m_blit = nullptr;
    void (*m_genTextures)(int, unsigned*) = nullptr;
    void (*m_deleteTextures)(int, const unsigned*) = nullptr;
    void (*m_bindTexture)(unsigned, unsigned) = nullptr;
    TexImageFn m_texImage = nullptr;
    void (*m_genFramebuffers)(int, unsigned*) = nullptr;
    void (*m_deleteFramebuffers)(int, const unsigned*) = nullptr;
    void (*m_bindFramebuffer)(unsigned, unsigned) = nullptr;
    void (*m_attach)(unsigned, unsigned, unsigned, unsigned, int) = nullptr;
    unsigned (*m_status)(unsigned) = nullptr;
    void (*m_getIntegers)(unsigned, int*) = nullptr;
    unsigned char (*m_isEnabled)(unsigned) = nullptr;
    void (*m_enable)(unsigned) = nullptr;
    void (*m_disable)(unsigned) = nullptr;
    unsigned (*m_getError)() = nullptr;
    const unsigned char* (*m_getString)(unsigned) = nullptr;
};

} // namespace

struct RenderDevice::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    std::vector<int> scratchIndices, trimmedIndices;
    std::vector<SDL_Vertex> trimmedVertices;
    SplitScratch split;

    Frame frame, shown;     // being recorded; last sent to the output
    size_t sent = 0;        // commands of `frame` already sent (a read-back mid-frame sends them)
    Uint64 lastPresent = 0; // SDL_GetTicks64 of the last real present (window pacing)
    // glFinish of the off-screen GL output, whose swap does nothing: without it the software GPU
    // would put frames off (and keep their data) until a read-back.
    void (*finish)() = nullptr;

    TouchEvents touches;

    // The beginning of a frame that stayed the same (the background, most of the time), drawn
    // once into a texture and copied to the output while it stays so: the software GPU then
    // fills those pixels once instead of every frame. A window's GL output only (an output that
    // keeps its pixels draws only what changed instead); the copy is exact.
    SDL_Texture* beginning = nullptr;
    Frame beginningFrame; // the commands it holds
    bool beginningFailed = false;

    // An output that keeps its pixels from one frame to the next (off-screen: GL's pbuffer)
    // needs only the part of a frame that changed drawn again. The output holds exactly what
    // `shown` draws unless `outputLost` says otherwise.
    bool keepsPixels = false;
    std::vector<SDL_Rect> changed;

    // Copies of the off-screen output's pixels (see PixelStore): the frame's background layers
    // (its first steps, each covering much of the output, cleared colour included), put back
    // where a frame is drawn again instead of drawing them there.
    PixelStore backdrop;
    Frame backdropFrame; // the commands it holds; empty: none
    // Where the frame's background layers end (a command index), at most `upTo`: the steps after
    // the first clear while each reaches over half the output. 0 when there is no layer
    // after the clear.
    size_t BackgroundEnd(const std::vector<Step>& frameSteps, int w, int h, size_t upTo) const;
    // Where the still beginning of the frame ends, at most `upTo`: past the background layers and
    // every later layer that reaches over half the output (the dimming panel under a popup over
    // a page that stays as it is), 0 without background layers.
    size_t StillEnd(const std::vector<Step>& frameSteps, int w, int h, size_t upTo) const;
    // How many frames in a row began with the same still beginning, and where it ended: one that
    // lasts is set aside with the backdrop, so a popup's changes (its glow turning) put back
    // the page and its panel as copied pixels instead of drawing them again.
    size_t lastStill = 0;
    int stillFrames = 0;
    // Whether the frame begins with what the backdrop holds.
    bool BackdropFits() const
    {
        return backdrop.made() && !backdropFrame.commands.empty() &&
               CommonPrefix(frame, backdropFrame) == backdropFrame.commands.size();
    }
    // Draws the frame's commands before `upTo` whole, taking its background layers (the first
    // `background` commands; 0: none) into the backdrop on the way.
    void SendWhole(size_t upTo, size_t background, bool useBackdrop);
    bool storesLoaded = false; // the GL calls of the stores were looked up

    // A picture under a black veil that changes (a fade): the picture kept as it is without the
    // veil, brought up to date where it changes, put back whole and veiled again each frame.
    // Held only while the veil lasts.
    PixelStore veiled;
    Frame veiledFrame; // the commands it holds
    // Draws the frame that way when it is such a frame; false (nothing drawn) when it is not.
    bool SendVeiled(int w, int h);
    void DropVeiled()
    {
        veiled.Free(renderer);
        veiledFrame.Clear();
    }
    void DropStores()
    {
        DropVeiled();
        backdrop.Free(renderer);
        backdropFrame.Clear();
    }

    void Send(size_t from, size_t to = SIZE_MAX);
    // Sends what is recorded and not sent yet; outputLost: the output may not hold the frame shown
    // last.
    void SendPending(bool gl, bool outputLost, int w, int h);
    double redrawn = 0; // the share of the output the sends of this frame drew
    RenderDevice::FrameStats stats;
    int outputW = 0, outputH = 0;
    // Counts what a drawing step sent now fills: its reach (box) within the clip in force.
    void CountFill(const SDL_Rect& box, bool blended)
    {
        SDL_Rect clip{}, in;
        SDL_RenderGetClipRect(renderer, &clip);
        if (clip.w <= 0 || clip.h <= 0)
            clip = {0, 0, outputW, outputH};
        if (Intersect(box, clip, in))
        {
            stats.filled += AreaOf(in);
            if (blended)
                stats.blended += AreaOf(in);
        }
    }
    void SendFrame(bool gl, int w, int h);
    // Draws the frame's commands before `upTo` only within `changed` (disjoint rectangles).
    void SendChanged(size_t upTo = SIZE_MAX);
    // The drawing steps of `frame` (StepsOf), worked out once a send; cleared: it begins by
    // clearing the output.
    std::vector<Step> steps;
    bool cleared = false;
    void DropBeginning()
    {
        if (beginning && renderer)
            SDL_DestroyTexture(beginning);
        beginning = nullptr;
        beginningFrame.Clear();
        beginningFailed = false;
    }
    // Restores the clip rectangle the first `count` commands of the frame leave.
    void ClipAsAfter(size_t count);
};

RenderDevice& RenderDevice::Get()
{
    // Never destroyed: textures held by statics may still ask for the device at exit.
    static RenderDevice* device = new RenderDevice;
    return *device;
}

RenderDevice::RenderDevice() : m_impl(std::make_unique<Impl>())
{
    if (SoftwareAskedFor())
        m_choice = RendererChoice::Software;
}

RenderDevice::~RenderDevice() { Close(); }

bool RenderDevice::IsOpen() const { return m_impl->renderer != nullptr; }

void* RenderDevice::NativeRenderer() const { return m_impl->renderer; }

static bool EnsureSdl(Uint32 flags)
{
    if (SDL_WasInit(flags) == flags)
        return true;
    if (SDL_InitSubSystem(flags) != 0)
    {
        LogError(std::string("cannot start SDL: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Starts SDL's video with the given driver (null: the platform's own, or SDL_VIDEODRIVER),
// stopping a video already running with another one. No window may be open.
static bool EnsureVideo(const char* driver, std::string& why)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        const char* current = SDL_GetCurrentVideoDriver();
        const bool offscreen = current && std::strcmp(current, "offscreen") == 0;
        if (driver ? offscreen : !offscreen)
            return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        why = std::string("cannot start SDL's video: ") + SDL_GetError();
        if (driver)
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return false;
    }
    return true;
}

// Textures are drawn from the renderer's own pixel layout: RGBA bytes for GL (the layout the
// assets decode to), the output surface's layout for the software renderer.
static Uint32 NativeFormatOf(SDL_Renderer* r, SDL_Surface* surface, SDL_Window* window)
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    if (std::strcmp(info.name, "software") == 0)
    {
        if (surface)
            return surface->format->format;
        const Uint32 f = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888)
            return SDL_PIXELFORMAT_ARGB8888;
    }
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32)
            return SDL_PIXELFORMAT_RGBA32;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) && SDL_BITSPERPIXEL(info.texture_formats[i]) == 32)
            return info.texture_formats[i];
    return SDL_PIXELFORMAT_RGBA32;
}

void RenderDevice::Opened(const std::string& how)
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_impl->renderer, &info);
    m_rendererName = info.name;
    m_textureFormat = NativeFormatOf(m_impl->renderer, m_impl->surface, m_impl->window);
    m_quit = false;
    m_invalid = true;
    m_lastSkipped = false;
    m_framesDrawn = m_framesSkipped = 0;
    m_impl->frame.Clear();
    m_impl->shown.Clear();
    m_impl->sent = 0;
    ++m_generation;
    std::string driver;
    if (m_rendererName.rfind("opengl", 0) == 0)
    {
        // Which GL draws (a real GPU or the software one), so a slow machine's log says so.
        using GetString = const unsigned char* (*)(unsigned);
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
        {
            constexpr unsigned kVendor = 0x1F00, kRenderer = 0x1F01, kGlVersion = 0x1F02;
            auto text = [&](unsigned what)
            {
                const unsigned char* t = get(what);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("?");
            };
            driver = "; GL vendor " + text(kVendor) + ", renderer " + text(kRenderer) + ", version " + text(kGlVersion);
        }
    }
    Log(how + ": " + m_rendererName + " renderer, " + std::to_string(m_width) + "x" + std::to_string(m_height) +
        " pixels" + driver);
}

bool RenderDevice::OpenWindow(const std::string& title, int w, int h)
{
    Close();
    if (w <= 0 || h <= 0)
    {
        LogError("cannot open a window of " + std::to_string(w) + "x" + std::to_string(h) + " points");
        return false;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    std::string why;
    if (!EnsureVideo(nullptr, why))
    {
        LogError(why);
        return false;
    }
    m_impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_impl->window)
    {
        LogError(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    // Chosen by index, SDL would not batch draw calls unless asked.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const Uint32 vsync = SDL_RENDERER_PRESENTVSYNC;
    if (m_choice == RendererChoice::Auto)
    {
        if (const int gles = RenderDriverIndex("opengles2"); gles >= 0)
            m_impl->renderer = SDL_CreateRenderer(m_impl->window, gles, SDL_RENDERER_ACCELERATED | vsync);
        if (!m_impl->renderer)
        {
            Log(std::string("no OpenGL ES 2 renderer (") + SDL_GetError() + "), trying another accelerated one");
            m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
        }
        if (!m_impl->renderer)
            Log(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    }
    if (!m_impl->renderer)
        m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_impl->renderer)
    {
        LogError(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(m_impl->window);
        m_impl->window = nullptr;
        return false;
    }
    SDL_GetRendererOutputSize(m_impl->renderer, &m_width, &m_height);
    m_headless = false;
    Opened("window");
    return true;
}

bool RenderDevice::OpenHeadlessGl(int w, int h, std::string& why)
{
    if (!EnsureVideo("offscreen", why))
        return false;
    // The renderer draws flat layers in order: no depth or stencil buffer (at 1080x1920 a depth
    // buffer alone would hold 4 MB).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    m_impl->window = SDL_CreateWindow("Tovara", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    const int gles = RenderDriverIndex("opengles2");
    if (m_impl->window && gles >= 0)
    {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        m_impl->renderer = SDL_CreateRenderer(m_impl->window, gles, SDL_RENDERER_ACCELERATED);
    }
    int ow = 0, oh = 0;
    if (m_impl->renderer)
        SDL_GetRendererOutputSize(m_impl->renderer, &ow, &oh);
    if (m_impl->renderer && ow == w && oh == h)
    {
        m_impl->finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        // The off-screen output is a pbuffer: presenting it changes nothing.
        m_impl->keepsPixels = true;
        return true;
    }
    why = !m_impl->window     ? std::string("no off-screen window: ") + SDL_GetError()
          : gles < 0          ? std::string("SDL has no OpenGL ES 2 renderer")
          : !m_impl->renderer ? std::string("no OpenGL ES 2 context: ") + SDL_GetError()
                              : "the off-screen output is " + std::to_string(ow) + "x" + std::to_string(oh) +
                                    ", not the size asked for";
    if (m_impl->renderer)
        SDL_DestroyRenderer(m_impl->renderer);
    if (m_impl->window)
        SDL_DestroyWindow(m_impl->window);
    m_impl->renderer = nullptr;
    m_impl->window = nullptr;
    return false;
}

bool RenderDevice::OpenHeadlessSoftware(int w, int h)
{
    EnsureSdl(SDL_INIT_EVENTS);
    m_impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_impl->surface)
    {
        LogError(std::string("cannot create the off-screen surface: ") + SDL_GetError());
        return false;
    }
    m_impl->renderer = SDL_CreateSoftwareRenderer(m_impl->surface);
    if (!m_impl->renderer)
    {
        LogError(std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(m_impl->surface);
        m_impl->surface = nullptr;
        return false;
    }
    return true;
}

bool RenderDevice::OpenHeadless(int w, int h)
{
    Close();
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
    {
        LogError("cannot open a headless surface of " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
        return false;
    }
    std::string why;
    bool gl = m_choice == RendererChoice::Auto && OpenHeadlessGl(w, h, why);
    if (!gl)
    {
        if (m_choice == RendererChoice::Auto)
            Log("headless: " + why + "; drawing with the software renderer");
        if (!OpenHeadlessSoftware(w, h))
            return false;
    }
    m_width = w;
    m_height = h;
    m_headless = true;
    Opened("headless");
    return true;
}

void RenderDevice::Close()
{
    if (!m_impl)
        return;
    // Textures made in code keep their pixels for the next device.
    if (m_impl->renderer)
        Texture::HoldPixelsOfClosingDevice();
    // The recorded frames hold textures; let them go before the renderer they were made on.
    m_impl->DropBeginning();
    m_impl->DropStores();
    m_impl->frame.Clear();
    m_impl->shown.Clear();
    m_impl->sent = 0;
    if (m_impl->renderer)
        SDL_DestroyRenderer(m_impl->renderer); // frees the textures made on it
    if (m_impl->window)
        SDL_DestroyWindow(m_impl->window);
    if (m_impl->surface)
        SDL_FreeSurface(m_impl->surface);
    bool wasOpen = m_impl->renderer != nullptr;
    m_impl->renderer = nullptr;
    m_impl->window = nullptr;
    m_impl->surface = nullptr;
    m_impl->finish = nullptr;
    m_impl->keepsPixels = false;
    m_impl->storesLoaded = false;
    m_impl->touches.CancelAll();
    m_focusLost = m_minimized = false;
    m_windowed = {};
    m_width = m_height = 0;
    m_clipped = false;
    m_drawCalls = m_triangles = 0;
    m_rendererName.clear();
    m_textureFormat = 0;
    if (wasOpen)
        ++m_generation;
}

static Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

static SDL_BlendMode ToSdl(BlendMode m)
{
    switch (m)
    {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

void RenderDevice::Clear(Color c)
{
    if (!m_impl->renderer)
        return;
    Command cmd;
    cmd.kind = Command::Clear;
    cmd.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    m_impl->frame.commands.push_back(std::move(cmd));
}

void RenderDevice::DrawGeometry(const Texture* texture, const Vertex* v, int n, const int* indices, int ni)
{
    if (!m_impl->renderer || !v || n < 3)
        return;
    if (indices && ni < 3)
        return;
    int count = indices ? ni - ni % 3 : n - n % 3;
    if (indices)
    {
        // The renderer would reject the whole call for one bad index; drop bad triangles instead.
        bool ok = true;
        for (int i = 0; i < count && ok; ++i)
            ok = indices[i] >= 0 && indices[i] < n;
        if (!ok)
        {
            auto& idx = m_impl->scratchIndices;
            idx.clear();
            for (int i = 0; i + 2 < count; i += 3)
                if (std::all_of(indices + i, indices + i + 3, [n](int k) { return k >= 0 && k < n; }))
                    idx.insert(idx.end(), indices + i, indices + i + 3);
            indices = idx.data();
            count = static_cast<int>(idx.size());
            if (count == 0)
                return;
        }
    }
    Frame& f = m_impl->frame;
    Command cmd;
    cmd.kind = Command::Geometry;
    cmd.blend = ToSdl(m_blend);
    // A texture of one opaque colour whose channels are each full or empty gives the vertex
    // colours with those channels emptied: GL draws that without the texture, for much less.
    const uint8_t* plain = texture && texture->plain() && !IsSoftware() ? texture->plainColour() : nullptr;
    if (plain && (plain[3] != 255 || (plain[0] != 0 && plain[0] != 255) || (plain[1] != 0 && plain[1] != 255) ||
                  (plain[2] != 0 && plain[2] != 255)))
        plain = nullptr;
    if (plain)
        texture = nullptr;
    if (texture)
    {
        cmd.texture = texture->shared_from_this();
        cmd.textureVersion = texture->version();
    }
    cmd.firstVertex = static_cast<int>(f.vertices.size());
    cmd.vertexCount = n;
    f.vertices.resize(f.vertices.size() + static_cast<size_t>(n));
    SDL_Vertex* out = f.vertices.data() + cmd.firstVertex;
    // The software renderer draws a triangle pair that forms an upright rectangle as a blit,
    // cutting its position and its size to whole pixels separately, so two rectangles that meet
    // at a fractional edge leave a one-pixel gap (the seams of a nine-sliced picture). On whole
    // pixels, edges that meet stay met. GL rasterises shared edges without gaps.
    const bool snap = IsSoftware();
    bool opaque = !texture || texture->opaque();
    bool clear = true;
    for (int i = 0; i < n; ++i)
    {
        out[i].position = snap ? SDL_FPoint{std::round(v[i].x), std::round(v[i].y)} : SDL_FPoint{v[i].x, v[i].y};
        out[i].color = {ToByte(v[i].r), ToByte(v[i].g), ToByte(v[i].b), ToByte(v[i].a)};
        if (plain)
            out[i].color = {plain[0] ? out[i].color.r : Uint8{0}, plain[1] ? out[i].color.g : Uint8{0},
                            plain[2] ? out[i].color.b : Uint8{0}, out[i].color.a};
        out[i].tex_coord = {v[i].u, v[i].v};
        opaque = opaque && out[i].color.a == 255;
        clear = clear && out[i].color.a == 0;
    }
    // Blended with no opacity anywhere, a layer leaves every pixel as it was (a sprite faded out
    // to nothing): not drawn at all.
    if (clear && (cmd.blend == SDL_BLENDMODE_BLEND || cmd.blend == SDL_BLENDMODE_ADD))
    {
        f.vertices.resize(static_cast<size_t>(cmd.firstVertex));
        return;
    }
    // Blending an opaque layer gives its own colour: the software GPU then need not read what
    // lies under it.
    if (opaque && cmd.blend == SDL_BLENDMODE_BLEND)
        cmd.blend = SDL_BLENDMODE_NONE;
    // Blended, see-through margins of a picture change nothing: the software GPU need not fill
    // them (the software renderer keeps its whole-pixel quads).
    if (texture && !snap && (cmd.blend == SDL_BLENDMODE_BLEND || cmd.blend == SDL_BLENDMODE_ADD) &&
        TrimQuads(out, n, indices, count, *texture, m_impl->trimmedVertices, m_impl->trimmedIndices))
    {
        f.vertices.resize(static_cast<size_t>(cmd.firstVertex));
        if (m_impl->trimmedIndices.empty())
            return;
        f.vertices.insert(f.vertices.end(), m_impl->trimmedVertices.begin(), m_impl->trimmedVertices.end());
        n = static_cast<int>(m_impl->trimmedVertices.size());
        cmd.vertexCount = n;
        out = f.vertices.data() + cmd.firstVertex;
        indices = m_impl->trimmedIndices.data();
        count = static_cast<int>(m_impl->trimmedIndices.size());
    }
    // Triangles over the even middle of a picture (a panel's flat inside) sample one colour
    // there: drawn in that colour without the texture, in runs that keep the drawing order.
    if (texture && !snap && texture->evenBox().x1 > texture->evenBox().x0 &&
        SplitEven(f, cmd, ToSdl(m_blend), *texture, out, n, indices, count, m_impl->split, m_drawCalls))
    {
        m_triangles += count / 3;
        return;
    }
    if (indices)
    {
        cmd.firstIndex = static_cast<int>(f.indices.size());
        cmd.indexCount = count;
        f.indices.insert(f.indices.end(), indices, indices + count);
    }
    f.commands.push_back(std::move(cmd));
    ++m_drawCalls;
    m_triangles += count / 3;
}

void RenderDevice::FillRect(const Rect& rect, Color c)
{
    if (!m_impl->renderer || rect.width <= 0 || rect.height <= 0)
        return;
    Command cmd;
    cmd.kind = Command::Fill;
    cmd.blend = ToSdl(m_blend);
    cmd.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    if (cmd.color.a == 0 && (cmd.blend == SDL_BLENDMODE_BLEND || cmd.blend == SDL_BLENDMODE_ADD))
        return; // changes no pixel, as for geometry
    if (cmd.color.a == 255 && cmd.blend == SDL_BLENDMODE_BLEND)
        cmd.blend = SDL_BLENDMODE_NONE; // as for opaque geometry
    cmd.rect = {rect.x, rect.y, rect.width, rect.height};
    m_impl->frame.commands.push_back(std::move(cmd));
    ++m_drawCalls;
    m_triangles += 2;
}

void RenderDevice::SetClipRect(const PixelRect& rect)
{
    m_clip = {rect.x, rect.y, std::max(0, rect.w), std::max(0, rect.h)};
    m_clipped = true;
    if (!m_impl->renderer)
        return;
    Command cmd;
    cmd.kind = Command::Clip;
    // An empty clip must hide everything; SDL treats a 0x0 rectangle as "no clipping".
    cmd.clip =
        m_clip.w == 0 || m_clip.h == 0 ? SDL_Rect{-2, -2, 1, 1} : SDL_Rect{m_clip.x, m_clip.y, m_clip.w, m_clip.h};
    m_impl->frame.commands.push_back(std::move(cmd));
}

void RenderDevice::ClearClipRect()
{
    m_clipped = false;
    if (!m_impl->renderer)
        return;
    Command cmd;
    cmd.kind = Command::NoClip;
    m_impl->frame.commands.push_back(std::move(cmd));
}

void RenderDevice::Impl::ClipAsAfter(size_t count)
{
    for (size_t i = count; i-- > 0;)
    {
        const Command& c = frame.commands[i];
        if (c.kind == Command::Clip)
        {
            SDL_RenderSetClipRect(renderer, &c.clip);
            return;
        }
        if (c.kind == Command::NoClip)
            break;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void RenderDevice::Impl::SendPending(bool gl, bool outputLost, int w, int h)
{
    if (sent != 0)
    {
        Send(sent);
        return;
    }
    redrawn = 1;
    outputW = w, outputH = h;
    stats.how = "whole";
    stats.rects = 0;
    if (!keepsPixels)
    {
        SendFrame(gl, w, h);
        return;
    }
    if (!storesLoaded)
    {
        storesLoaded = true;
        if (backdrop.Load())
            veiled.Load();
    }
    cleared = StepsOf(frame, w, h, steps);
    if (!outputLost && SendVeiled(w, h))
        return;
    const size_t background = cleared ? BackgroundEnd(steps, w, h, SIZE_MAX) : 0;
    bool partly = !outputLost && cleared && ChangedRegion(shown, frame, steps, w, h, changed);
    int64_t area = 0;
    for (const SDL_Rect& r : changed)
        area += AreaOf(r);
    // Most of the output changed: drawing it whole costs no more.
    if (area * 4 > static_cast<int64_t>(w) * h * 3)
        partly = false;
    // The part of the background that stayed as it was since the last frame.
    const size_t same = CommonPrefix(frame, shown);
    const size_t stable = background ? BackgroundEnd(steps, w, h, same) : 0;
    const size_t still = background ? StillEnd(steps, w, h, same) : 0;
    if (!frame.commands.empty()) // a read-back with nothing recorded is no frame
    {
        stillFrames = still == lastStill ? stillFrames + 1 : 0;
        lastStill = still;
    }
    // A still beginning that reaches past what the backdrop holds and has lasted a few frames
    // (not a panel fading in): drawn whole once more, taking it all.
    constexpr int kStillFrames = 6;
    if (partly && still > stable && stillFrames >= kStillFrames && BackdropFits() &&
        backdropFrame.commands.size() < still)
    {
        SendWhole(SIZE_MAX, still, true);
        return;
    }
    if (partly && stable && !BackdropFits())
    {
        // The backdrop does not hold it: drawn whole once, taking it, so the frames after put it
        // back where they change.
        SendWhole(SIZE_MAX, stable, true);
        return;
    }
    if (!partly)
    {
        // What is taken is what stayed (a background layer that moves would not fit the next
        // frame), or all of it after a change. A lost output is drawn from nothing.
        SendWhole(SIZE_MAX, stable ? stable : background, !outputLost);
        return;
    }
    SendChanged();
    stats.how = "changed";
    stats.rects = static_cast<int>(changed.size());
    // The clip rectangle the frame leaves, for what is recorded after a read-back.
    ClipAsAfter(frame.commands.size());
    sent = frame.commands.size();
    redrawn = static_cast<double>(area) / (static_cast<double>(w) * h);
}

size_t RenderDevice::Impl::BackgroundEnd(const std::vector<Step>& frameSteps, int w, int h, size_t upTo) const
{
    if (frameSteps.empty() || frame.commands[frameSteps[0].command].kind != Command::Clear)
        return 0;
    size_t k = 1;
    while (k < frameSteps.size() && frameSteps[k].command < upTo &&
           AreaOf(frameSteps[k].box) * 2 >= static_cast<int64_t>(w) * h)
        ++k;
    if (k == 1)
        return 0;
    return k < frameSteps.size() ? std::min(frameSteps[k].command, upTo) : std::min(frame.commands.size(), upTo);
}

size_t RenderDevice::Impl::StillEnd(const std::vector<Step>& frameSteps, int w, int h, size_t upTo) const
{
    size_t end = BackgroundEnd(frameSteps, w, h, upTo);
    if (end == 0)
        return 0;
    for (const Step& s : frameSteps)
    {
        if (s.command >= upTo)
            break;
        if (AreaOf(s.box) * 2 >= static_cast<int64_t>(w) * h)
            end = std::max(end, s.command + 1);
    }
    return end;
}

void RenderDevice::Impl::SendWhole(size_t upTo, size_t background, bool useBackdrop)
{
    const SDL_Rect all{0, 0, outputW, outputH};
    upTo = std::min(upTo, frame.commands.size());
    size_t from = 0;
    if (useBackdrop && BackdropFits() && backdropFrame.commands.size() <= upTo)
    {
        backdrop.Put(renderer, &all, 1);
        stats.copied += AreaOf(all);
        from = backdropFrame.commands.size();
        ClipAsAfter(from);
    }
    if (background > from && background <= upTo && backdrop.Make(renderer, outputW, outputH))
    {
        Send(from, background);
        backdrop.Take(renderer, &all, 1);
        stats.copied += AreaOf(all);
        CopyPrefix(frame, background, backdropFrame);
        from = background;
    }
    Send(from, upTo);
}

bool RenderDevice::Impl::SendVeiled(int w, int h)
{
    size_t at = 0;
    if (!veiled.loaded() || !cleared || !VeilOf(frame, steps, w, h, at))
    {
        DropVeiled();
        return false;
    }
    if (!veiled.Make(renderer, w, h))
    {
        DropVeiled();
        return false;
    }
    // The picture under the veil, brought up to date where it changed since the last frame: drawn
    // there on the output and taken into the store, which then goes back whole.
    thread_local Frame picture;
    thread_local std::vector<Step> pictureSteps;
    CopyPrefix(frame, at, picture);
    const SDL_Rect all{0, 0, w, h};
    bool partly = !veiledFrame.commands.empty() && StepsOf(picture, w, h, pictureSteps) &&
                  ChangedRegion(veiledFrame, picture, pictureSteps, w, h, changed);
    int64_t area = 0;
    for (const SDL_Rect& r : changed)
        area += AreaOf(r);
    if (area * 4 > static_cast<int64_t>(w) * h * 3)
        partly = false;
    if (partly)
    {
        SendChanged(at);
        veiled.Take(renderer, changed.data(), changed.size());
        veiled.Put(renderer, &all, 1);
        stats.copied += area + AreaOf(all);
    }
    else
    {
        SendWhole(at, BackgroundEnd(steps, w, h, at), true);
        veiled.Take(renderer, &all, 1);
        stats.copied += AreaOf(all);
    }
    std::swap(veiledFrame, picture);
    // The veil over it, as the frame draws it.
    ClipAsAfter(at);
    Send(at);
    stats.how = "veiled";
    return true;
}

void RenderDevice::Impl::SendChanged(size_t upTo)
{
    SDL_Renderer* r = renderer;
    const size_t kept = BackdropFits() && backdropFrame.commands.size() <= upTo ? backdropFrame.commands.size() : 0;
    // Where each rectangle's drawing starts: what the last layer that hides the whole rectangle
    // covers need not be drawn there, nor what the backdrop holds (put back as it was). The
    // rectangles are disjoint, so every put-back goes first, together: the software GPU then
    // finishes what is queued once, not once for each rectangle.
    thread_local std::vector<size_t> firsts;
    thread_local std::vector<SDL_Rect> putBack;
    firsts.clear();
    putBack.clear();
    for (const SDL_Rect& area : changed)
    {
        size_t first = 0;
        for (size_t k = 0; k < steps.size() && steps[k].command < upTo; ++k)
            if (Hides(frame, steps[k], area))
                first = k;
        if (kept && first < steps.size() && steps[first].command < kept)
        {
            putBack.push_back(area);
            stats.copied += AreaOf(area);
            while (first < steps.size() && steps[first].command < kept)
                ++first;
        }
        firsts.push_back(first);
    }
    backdrop.Put(r, putBack.data(), putBack.size());
    for (size_t a = 0; a < changed.size(); ++a)
    {
        const SDL_Rect& area = changed[a];
        for (size_t k = firsts[a]; k < steps.size(); ++k)
        {
            const Step& s = steps[k];
            SDL_Rect clip;
            if (s.command >= upTo || !SDL_HasIntersection(&s.box, &area) || !Intersect(area, s.clip, clip))
                continue;
            SDL_RenderSetClipRect(r, &clip);
            const Command& c = frame.commands[s.command];
            if (c.kind == Command::Clear)
            {
                // Clearing ignores the clip rectangle: the cleared colour goes in as a fill.
                const SDL_FRect all{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                                    static_cast<float>(clip.h)};
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &all);
                stats.filled += AreaOf(clip);
            }
            else
                Send(s.command, s.command + 1);
        }
    }
}

void RenderDevice::Impl::SendFrame(bool gl, int w, int h)
{
    // Worth keeping: a frame that starts by clearing and then draws at least one thing the same
    // as the frame before it.
    size_t keep = 0;
    // Before the first clear the frame may only set the clip rectangle: what the kept commands
    // draw then does not depend on what the output held.
    size_t clear = 0;
    while (clear < frame.commands.size() &&
           (frame.commands[clear].kind == Command::Clip || frame.commands[clear].kind == Command::NoClip))
        ++clear;
    if (gl && !beginningFailed && clear < frame.commands.size() && frame.commands[clear].kind == Command::Clear)
    {
        if (beginning && CommonPrefix(frame, beginningFrame) == beginningFrame.commands.size())
            keep = beginningFrame.commands.size();
        else if (const size_t same = CommonPrefix(frame, shown); same >= clear + 2)
        {
            if (!beginning)
            {
                beginning = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
                if (!beginning)
                {
                    beginningFailed = true;
                    Send(0);
                    return;
                }
                SDL_SetTextureBlendMode(beginning, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(beginning, SDL_ScaleModeNearest);
            }
            SDL_SetRenderTarget(renderer, beginning);
            Send(0, same);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            CopyPrefix(frame, same, beginningFrame);
            keep = same;
        }
    }
    if (keep == 0)
    {
        Send(0);
        return;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, beginning, nullptr, nullptr);
    ClipAsAfter(keep);
    Send(keep);
}

void RenderDevice::Impl::Send(size_t from, size_t to)
{
    SDL_Renderer* r = renderer;
    for (size_t i = from; i < std::min(to, frame.commands.size()); ++i)
    {
        const Command& c = frame.commands[i];
        switch (c.kind)
        {
        case Command::Clear:
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            // Clearing ignores the clip rectangle, as a full-frame clear should.
            SDL_RenderClear(r);
            stats.filled += static_cast<int64_t>(outputW) * outputH;
            break;
        case Command::Geometry:
        {
            SDL_Texture* tex = c.texture ? static_cast<SDL_Texture*>(c.texture->NativeHandle()) : nullptr;
            if (tex)
                SDL_SetTextureBlendMode(tex, c.blend);
            else
                SDL_SetRenderDrawBlendMode(r, c.blend);
            const SDL_Vertex* v = frame.vertices.data() + c.firstVertex;
            SDL_RenderGeometry(r, tex, v, c.vertexCount, c.indexCount ? frame.indices.data() + c.firstIndex : nullptr,
                               c.indexCount);
            {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (int k = 0; k < c.vertexCount; ++k)
                {
                    const SDL_FPoint& p = frame.vertices[static_cast<size_t>(c.firstVertex + k)].position;
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
                CountFill(PixelBox(x0, y0, x1, y1, outputW, outputH), c.blend != SDL_BLENDMODE_NONE);
            }
            break;
        }
        case Command::Fill:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.rect);
            CountFill(PixelBox(c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h, outputW, outputH),
                      c.blend != SDL_BLENDMODE_NONE);
            break;
        case Command::Clip:
            SDL_RenderSetClipRect(r, &c.clip);
            break;
        case Command::NoClip:
            SDL_RenderSetClipRect(r, nullptr);
            break;
        }
    }
    sent = std::min(to, frame.commands.size());
}

void RenderDevice::PaceSkippedFrame()
{
    // A window's present waits for the display; a frame that is not presented waits as long.
    if (m_headless || !m_impl->window)
        return;
    SDL_DisplayMode mode{};
    const int hz =
        SDL_GetWindowDisplayMode(m_impl->window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const Uint64 due = m_impl->lastPresent + static_cast<Uint64>(1000 / hz), now = SDL_GetTicks64();
    if (due > now)
        SDL_Delay(static_cast<Uint32>(due - now));
    m_impl->lastPresent = SDL_GetTicks64();
}

void RenderDevice::Present()
{
    Impl& d = *m_impl;
    if (!d.renderer)
        return;
    const bool unchanged = d.sent == 0 && !m_invalid && m_pendingScreenshot.empty() && d.frame.SameAs(d.shown);
    if (unchanged)
    {
        ++m_framesSkipped;
        PaceSkippedFrame();
    }
    else
    {
        d.SendPending(!IsSoftware(), m_invalid, m_width, m_height);
        if (!m_pendingScreenshot.empty())
        {
            SaveScreenshot(m_pendingScreenshot);
            m_pendingScreenshot.clear();
        }
        SDL_RenderPresent(d.renderer);
        if (d.finish)
            d.finish();
        d.lastPresent = SDL_GetTicks64();
        ++m_framesDrawn;
        m_invalid = false;
    }
    m_lastSkipped = unchanged;
    m_lastRedrawn = unchanged ? 0 : d.redrawn;
    d.redrawn = 0;
    m_lastStats = unchanged ? FrameStats{} : d.stats;
    m_lastStats.drawCalls = m_drawCalls;
    d.stats = {};
    std::swap(d.frame, d.shown);
    d.frame.Clear();
    d.sent = 0;
    m_drawCalls = 0;
    m_triangles = 0;
}

void RenderDevice::QueueScreenshot(const std::string& path) { m_pendingScreenshot = path; }

bool RenderDevice::ReadTexture(void* native, int w, int h, std::vector<uint8_t>& rgba) const
{
    SDL_Renderer* r = m_impl->renderer;
    auto* source = static_cast<SDL_Texture*>(native);
    SDL_Texture* target =
        r && source ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    if (!target)
    {
        LogError(std::string("cannot read a texture back: ") + SDL_GetError());
        return false;
    }
    // A plain copy of every pixel, whatever the texture is drawn with otherwise.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureScaleMode(source, &scale);
    SDL_GetTextureColorMod(source, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(source, &ca);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_Texture* was = SDL_GetRenderTarget(r);
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    bool ok = SDL_SetRenderTarget(r, target) == 0 && SDL_RenderCopy(r, source, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    if (!ok)
        LogError(std::string("cannot read a texture back: ") + SDL_GetError());
    SDL_SetRenderTarget(r, was);
    SDL_DestroyTexture(target);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureScaleMode(source, scale);
    SDL_SetTextureColorMod(source, cr, cg, cb);
    SDL_SetTextureAlphaMod(source, ca);
    return ok;
}

Image RenderDevice::ReadPixels() const
{
    SDL_Renderer* r = m_impl->renderer;
    if (!r || m_width <= 0 || m_height <= 0)
        return {};
    m_impl->SendPending(!IsSoftware(), m_invalid, m_width, m_height);
    Image img(m_width, m_height);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), m_width * 4) != 0)
    {
        LogError(std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return img;
}

bool RenderDevice::SaveScreenshot(const std::string& path) const
{
    Image img = ReadPixels();
    if (img.Empty())
    {
        LogError("cannot save a screenshot to '" + path + "': nothing is being drawn");
        return false;
    }
    std::string error;
    if (!SavePng(path, img, &error))
    {
        LogError(error);
        return false;
    }
    return true;
}

void RenderDevice::PollEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    Impl& d = *m_impl;
    // Window points -> output pixels (they differ on high-DPI screens): pointer events come in
    // points, the game draws and reads touches in the output's pixels.
    auto mapPointer = [this, &d]
    {
        float sx = 1, sy = 1;
        if (d.window)
        {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(d.window, &ww, &wh);
            if (ww > 0 && wh > 0)
            {
                sx = static_cast<float>(m_width) / ww;
                sy = static_cast<float>(m_height) / wh;
            }
        }
        d.touches.SetOutput(m_width, m_height, sx, sy);
    };
    mapPointer();

    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        // Any sign of the player wakes the page's resting decorations (touches, wheels and the
        // back key do so as they reach the input layer).
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_KEYDOWN ||
            (e.type == SDL_WINDOWEVENT &&
             (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)))
            Ambient::NoteActivity();
        switch (e.type)
        {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            TrackWindowEvent(e.window.event, e.window.data1, e.window.data2);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && d.renderer && d.window)
            {
                SDL_GetRendererOutputSize(d.renderer, &m_width, &m_height);
                mapPointer();      // a click that follows in this batch lands on the new size
                d.DropBeginning(); // made for the old size
                d.DropStores();
                m_invalid = true;
            }
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
            {
                m_invalid = true; // the window's picture was lost or damaged
            }
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                // A finger that is down when the app loses focus will never report its lift.
                d.touches.CancelAll();
            }
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                m_quit = true;
            }
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            {
                AppPause::Set(true);
            }
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
            {
                m_invalid = true; // the picture is shown again
                AppPause::Set(false);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            AppPause::Set(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            AppPause::Set(false);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Input::InjectBackKey();
            else if (!e.key.repeat && e.key.keysym.sym == SDLK_F11)
                SetFullscreen(!fullscreen());
            break;
        // Mouse events that SDL makes from touches would report every finger twice.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                d.touches.MouseDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                d.touches.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                d.touches.MouseUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
            {
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                d.touches.MouseWheel(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY),
                                     e.wheel.preciseX * flip, e.wheel.preciseY * flip);
            }
            break;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                d.touches.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                d.touches.FingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                d.touches.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        default:
            break;
        }
    }
}

// --- the window ----------------------------------------------------------------------------

bool RenderDevice::OpenWindow(const std::string& title, const WindowPlace& place)
{
    if (!OpenWindow(title, place.w, place.h))
        return false;
    SDL_Window* win = m_impl->window;
    if (place.positioned)
    {
        // Only where the whole title bar's corner is on a display the player still has.
        bool onDisplay = false;
        const SDL_Point corner{place.x + 8, place.y + 8};
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n && !onDisplay; ++i)
        {
            SDL_Rect r{};
            onDisplay = SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&corner, &r);
        }
        if (onDisplay)
            SDL_SetWindowPosition(win, place.x, place.y);
        else
            Log("window: the remembered place is on no display now; centring the window");
    }
    m_windowed = windowPlace();
    if (place.fullscreen)
        SetFullscreen(true);
    return true;
}

bool RenderDevice::fullscreen() const
{
    return m_impl->window && (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderDevice::SetFullscreen(bool on)
{
    SDL_Window* win = m_impl->window;
    if (!win || on == fullscreen())
        return;
    if (on)
        m_windowed = windowPlace();
    if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        LogWarning(std::string("window: cannot ") + (on ? "go fullscreen: " : "leave fullscreen: ") + SDL_GetError());
        return;
    }
    if (!on && m_windowed.w > 0)
    {
        SDL_SetWindowSize(win, m_windowed.w, m_windowed.h);
        if (m_windowed.positioned)
            SDL_SetWindowPosition(win, m_windowed.x, m_windowed.y);
    }
}

WindowPlace RenderDevice::windowPlace() const
{
    SDL_Window* win = m_impl->window;
    if (!win)
        return {};
    if (fullscreen())
    {
        WindowPlace p = m_windowed;
        p.fullscreen = true;
        return p;
    }
    WindowPlace p;
    SDL_GetWindowPosition(win, &p.x, &p.y);
    SDL_GetWindowSize(win, &p.w, &p.h);
    p.positioned = true;
    return p;
}

void RenderDevice::TrackWindowEvent(int event, int data1, int data2)
{
    switch (event)
    {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focusLost = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focusLost = false;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        m_minimized = false;
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!fullscreen())
        {
            m_windowed.x = data1;
            m_windowed.y = data2;
            m_windowed.positioned = true;
        }
        break;
    case SDL_WINDOWEVENT_RESIZED:
        if (!fullscreen())
        {
            m_windowed.w = data1;
            m_windowed.h = data2;
        }
        break;
    default:
        break;
    }
}

int RenderDevice::refreshRate() const
{
    SDL_DisplayMode mode{};
    if (!m_impl->window || SDL_GetWindowDisplayMode(m_impl->window, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

void RenderDevice::WaitForEvents(int ms)
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        SDL_WaitEventTimeout(nullptr, ms);
}

} // namespace eng
