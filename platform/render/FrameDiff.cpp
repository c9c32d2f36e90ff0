// What changed between two recorded frames (see FrameDiff.h): the drawing steps of a frame, their
// hashes and reach, the steps that hide a rectangle or veil the whole output, and the changed
// rectangles between the frame shown last and the new one.
#include "platform/render/FrameDiff.h"

#include <cstring>

namespace eng::device
{

namespace
{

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

} // namespace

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

namespace
{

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

} // namespace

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

bool CoverOf(const Frame& f, const std::vector<Step>& steps, int w, int h, size_t& at)
{
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (size_t k = steps.size(); k-- > 1;)
    {
        const Step& s = steps[k];
        const Command& c = f.commands[s.command];
        if (c.blend != SDL_BLENDMODE_BLEND || s.clipped)
            continue;
        SDL_FRect r;
        if (c.kind == Command::Fill)
            r = c.rect;
        else if (c.kind != Command::Geometry || c.texture || !FilledRect(f, c, r))
            continue;
        if (r.x > 0 || r.y > 0 || r.x + r.w < fw || r.y + r.h < fh)
            continue;
        at = s.command;
        return true;
    }
    return false;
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

} // namespace eng::device
