// Quad trimming and even middles (see QuadTrimming.h): a blended picture's quads over see-through
// texels left out, a panel's flat inside drawn without its texture.
#include "platform/render/QuadTrimming.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::device
{

// Goes over the quads twice: the first pass checks them all, the second cuts and emits, so a bad
// quad late in the list leaves no half-filled output. True with empty lists means that no quad
// shows and nothing need be drawn.
bool TrimQuads(const SDL_Vertex* v, int n, const int* indices, int count, const Texture& t,
               std::vector<SDL_Vertex>& verts, std::vector<int>& kept)
{
    const Texture::TexelBox& box = t.visibleBox();
    const std::vector<Texture::TexelBox>& spans = t.visibleSpans();
    const int tw = t.width(), th = t.height();
    // With no spans, a box within one texel of every edge leaves nothing to cut once the filtering
    // texel is added: in 64 texels, 1 to 63 grows back to 0 to 64. The last test keeps an empty
    // box from counting as a full one.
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
            // Each quad may use only its own four vertices, as they are renumbered as a block
            // below.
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
                // Exact comparison works because the bounds were taken from these same values. One
                // colour across the quad lets a moved corner keep its vertex's colour.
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
            // For vertices at corners 0, 1, 3, 2 and indices 0 1 2 0 2 3, vertices 0 and 2 are in
            // both triangles; shared is 5, which equals diagonalA. The tests for zero uses refuse
            // a triangle that repeats a vertex and so leaves a corner out.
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
                // With 100 texels and a part from 20 to 40, u is narrowed to 0.19 to 0.41; on a
                // quad 200 pixels wide starting at 0, that is x 38 to 82. Parts need a gap of two
                // texels or more, or the widened pieces would overlap and blend twice.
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
                    // A quad that loses nothing keeps its exact vertices, free of rounding.
                    if (nu0 > u0 || nu1 < u1 || nv0 > v0 || nv1 < v1)
                    {
                        const float u = corner & 1 ? nu1 : nu0, w = corner & 2 ? nv1 : nv0;
                        const float fu = (u - u0) / (u1 - u0), fv = (w - v0) / (v1 - v0);
                        out.position = {p0.x + du.x * fu + dv.x * fv, p0.y + du.y * fu + dv.y * fv};
                        out.tex_coord = {u, w};
                    }
                    verts.push_back(out);
                }
                // The vertices were pushed in their old order, so the old index pattern still
                // fits: index 10 of quad 2 with base 4 becomes 6.
                for (int k = 0; k < 6; ++k)
                    kept.push_back(base + ix[k] - q * 4);
            }
        }
    return true;
}

// Sorts the triangles into flat and textured, then records each stretch of one kind as a command
// of its own. `calls` is added to, not reset.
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
    // The box is convex, so three corners within it put the whole triangle there.
    for (int t = 0; t < triangles; ++t)
        if (inside(corner(t, 0)) && inside(corner(t, 1)) && inside(corner(t, 2)))
            flat[static_cast<size_t>(t)] = 1, ++flats;
    if (flats == 0)
        return false;
    std::vector<SDL_Vertex>& block = scratch.block;
    // Copied because `out` may point into f.vertices, which is cut back below.
    block.assign(out, out + n);
    std::vector<int>& order = scratch.order;
    order.clear();
    for (int t = 0; t < triangles * 3; ++t)
        order.push_back(indices ? indices[t] : t);
    // Everything from firstVertex on is dropped and written anew, so this geometry must be the
    // last in the frame's vertices.
    f.vertices.resize(static_cast<size_t>(cmd.firstVertex));
    const uint8_t* colour = texture.evenColour();
    // Rounds to the nearest: 128 times 128 gives 64, and a factor of 255 leaves the other
    // unchanged.
    auto times = [](Uint8 a, uint8_t b) { return static_cast<Uint8>((a * b + 127) / 255); };
    for (int t0 = 0; t0 < triangles;)
    {
        const bool plain = flat[static_cast<size_t>(t0)] != 0;
        int t1 = t0;
        // Flags 1 1 0 1 give three commands of 6, 3 and 3 vertices. Joining the flat ones across
        // the gap would change which triangle covers which.
        while (t1 < triangles && (flat[static_cast<size_t>(t1)] != 0) == plain)
            ++t1;
        Command run = cmd;
        if (plain)
            run.texture.reset(), run.textureVersion = 0;
        run.firstVertex = static_cast<int>(f.vertices.size());
        run.vertexCount = (t1 - t0) * 3;
        // The vertices are written out per triangle, so a run needs no indices.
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
        // With every alpha at 255, plain blending gives the source colour itself, so it can be
        // turned off. Other blend modes are kept, as they do more than cover.
        run.blend = opaque && blend == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blend;
        f.commands.push_back(std::move(run));
        ++calls;
        t0 = t1;
    }
    return true;
}

} // namespace eng::device
