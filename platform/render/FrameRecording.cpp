// Recording a frame: Clear, DrawGeometry, FillRect and the clip rectangle become commands of the
// frame being recorded (see FrameRecording.h), with the cheaper forms of a layer worked out on
// the way (opaque without blending, a see-through layer left out, quads trimmed to what shows).
#include "platform/render/FrameRecording.h"

#include "platform/render/QuadTrimming.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceInternal.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace device
{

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

} // namespace device

using namespace device;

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

} // namespace eng
