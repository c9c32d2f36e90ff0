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

} // namespace

struct RenderDevice::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    std::vector<int> scratchIndices;

    Frame frame, shown;     // being recorded; last sent to the output
    size_t sent = 0;        // commands of `frame` already sent (a read-back mid-frame sends them)
    Uint64 lastPresent = 0; // SDL_GetTicks64 of the last real present (window pacing)
    // glFinish of the off-screen GL output, whose swap does nothing: without it the software GPU
    // would put frames off (and keep their data) until a read-back.
    void (*finish)() = nullptr;

    TouchEvents touches;

    // The beginning of a frame that stayed the same (the background, most of the time), drawn
    // once into a texture and copied to the output while it stays so: the software GPU then
    // fills those pixels once instead of every frame. GL only; the copy is exact.
    SDL_Texture* beginning = nullptr;
    Frame beginningFrame; // the commands it holds
    bool beginningFailed = false;

    void Send(size_t from, size_t to = SIZE_MAX);
    void SendFrame(bool gl, int w, int h);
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
    Log(how + ": " + m_rendererName + " renderer, " + std::to_string(m_width) + "x" + std::to_string(m_height) +
        " pixels");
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
    // The recorded frames hold textures; let them go before the renderer they were made on.
    m_impl->DropBeginning();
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
    for (int i = 0; i < n; ++i)
    {
        out[i].position = snap ? SDL_FPoint{std::round(v[i].x), std::round(v[i].y)} : SDL_FPoint{v[i].x, v[i].y};
        out[i].color = {ToByte(v[i].r), ToByte(v[i].g), ToByte(v[i].b), ToByte(v[i].a)};
        out[i].tex_coord = {v[i].u, v[i].v};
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
            break;
        case Command::Geometry:
        {
            SDL_Texture* tex = c.texture ? static_cast<SDL_Texture*>(c.texture->NativeHandle()) : nullptr;
            if (tex)
                SDL_SetTextureBlendMode(tex, c.blend);
            else
                SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_RenderGeometry(r, tex, frame.vertices.data() + c.firstVertex, c.vertexCount,
                               c.indexCount ? frame.indices.data() + c.firstIndex : nullptr, c.indexCount);
            break;
        }
        case Command::Fill:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.rect);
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
        if (d.sent == 0)
            d.SendFrame(!IsSoftware(), m_width, m_height);
        else
            d.Send(d.sent);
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
    std::swap(d.frame, d.shown);
    d.frame.Clear();
    d.sent = 0;
    m_drawCalls = 0;
    m_triangles = 0;
}

void RenderDevice::QueueScreenshot(const std::string& path) { m_pendingScreenshot = path; }

Image RenderDevice::ReadPixels() const
{
    SDL_Renderer* r = m_impl->renderer;
    if (!r || m_width <= 0 || m_height <= 0)
        return {};
    m_impl->Send(m_impl->sent);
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
