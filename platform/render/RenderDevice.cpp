// The render device on SDL2: a window with its renderer, or a software renderer on a surface.
#include "platform/render/RenderDevice.h"

#include "platform/core/AppPause.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/TouchEvents.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng
{

struct RenderDevice::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    std::vector<SDL_Vertex> scratch;
    std::vector<int> scratchIndices;

    TouchEvents touches;
};

RenderDevice& RenderDevice::Get()
{
    // Never destroyed: textures held by statics may still ask for the device at exit.
    static RenderDevice* device = new RenderDevice;
    return *device;
}

RenderDevice::RenderDevice() : m_impl(std::make_unique<Impl>()) {}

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
    if (!EnsureSdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS))
        return false;
    m_impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_impl->window)
    {
        LogError(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_impl->renderer)
    {
        Log(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        m_impl->renderer = SDL_CreateRenderer(m_impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_impl->renderer)
    {
        LogError(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(m_impl->window);
        m_impl->window = nullptr;
        return false;
    }
    SDL_GetRendererOutputSize(m_impl->renderer, &m_width, &m_height);
    m_headless = false;
    m_quit = false;
    ++m_generation;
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
    m_width = w;
    m_height = h;
    m_headless = true;
    m_quit = false;
    ++m_generation;
    return true;
}

void RenderDevice::Close()
{
    if (!m_impl)
        return;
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
    m_impl->touches.CancelAll();
    m_width = m_height = 0;
    m_clipped = false;
    m_drawCalls = m_triangles = 0;
    if (wasOpen)
        ++m_generation;
}

void RenderDevice::Clear(Color c)
{
    SDL_Renderer* r = m_impl->renderer;
    if (!r)
        return;
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, b(c.r), b(c.g), b(c.b), b(c.a));
    // Clearing ignores the clip rectangle, as a full-frame clear should.
    SDL_RenderClear(r);
}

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

static Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void RenderDevice::DrawGeometry(const Texture* texture, const Vertex* v, int n, const int* indices, int ni)
{
    SDL_Renderer* r = m_impl->renderer;
    if (!r || !v || n < 3)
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
    auto& sv = m_impl->scratch;
    sv.resize(static_cast<size_t>(n));
    // The software renderer draws a triangle pair that forms an upright rectangle as a blit,
    // cutting its position and its size to whole pixels separately, so two rectangles that meet
    // at a fractional edge leave a one-pixel gap (the seams of a nine-sliced picture). On whole
    // pixels, edges that meet stay met.
    const bool snap = m_headless;
    for (int i = 0; i < n; ++i)
    {
        sv[i].position = snap ? SDL_FPoint{std::round(v[i].x), std::round(v[i].y)} : SDL_FPoint{v[i].x, v[i].y};
        sv[i].color = {ToByte(v[i].r), ToByte(v[i].g), ToByte(v[i].b), ToByte(v[i].a)};
        sv[i].tex_coord = {v[i].u, v[i].v};
    }
    SDL_Texture* tex = texture ? static_cast<SDL_Texture*>(texture->NativeHandle()) : nullptr;
    SDL_BlendMode blend = ToSdl(m_blend);
    if (tex)
        SDL_SetTextureBlendMode(tex, blend);
    else
        SDL_SetRenderDrawBlendMode(r, blend);
    SDL_RenderGeometry(r, tex, sv.data(), n, indices, indices ? count : 0);
    ++m_drawCalls;
    m_triangles += count / 3;
}

void RenderDevice::FillRect(const Rect& rect, Color c)
{
    SDL_Renderer* r = m_impl->renderer;
    if (!r || rect.width <= 0 || rect.height <= 0)
        return;
    SDL_SetRenderDrawBlendMode(r, ToSdl(m_blend));
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect fr{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(r, &fr);
    ++m_drawCalls;
    m_triangles += 2;
}

void RenderDevice::SetClipRect(const PixelRect& rect)
{
    m_clip = {rect.x, rect.y, std::max(0, rect.w), std::max(0, rect.h)};
    m_clipped = true;
    if (!m_impl->renderer)
        return;
    if (m_clip.w == 0 || m_clip.h == 0)
    {
        // An empty clip must hide everything; SDL treats a 0x0 rectangle as "no clipping".
        SDL_Rect off{-2, -2, 1, 1};
        SDL_RenderSetClipRect(m_impl->renderer, &off);
        return;
    }
    SDL_Rect r{m_clip.x, m_clip.y, m_clip.w, m_clip.h};
    SDL_RenderSetClipRect(m_impl->renderer, &r);
}

void RenderDevice::ClearClipRect()
{
    m_clipped = false;
    if (m_impl->renderer)
        SDL_RenderSetClipRect(m_impl->renderer, nullptr);
}

void RenderDevice::Present()
{
    if (!m_impl->renderer)
        return;
    if (!m_pendingScreenshot.empty())
    {
        SaveScreenshot(m_pendingScreenshot);
        m_pendingScreenshot.clear();
    }
    SDL_RenderPresent(m_impl->renderer);
    m_drawCalls = 0;
    m_triangles = 0;
}

void RenderDevice::QueueScreenshot(const std::string& path) { m_pendingScreenshot = path; }

Image RenderDevice::ReadPixels() const
{
    SDL_Renderer* r = m_impl->renderer;
    if (!r || m_width <= 0 || m_height <= 0)
        return {};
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

bool RenderDevice::ConsumeBackPressed()
{
    bool b = m_backPressed;
    m_backPressed = false;
    return b;
}

void RenderDevice::PollEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    Impl& d = *m_impl;
    // Window points -> output pixels (they differ on high-DPI screens).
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

    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && d.renderer && d.window)
            {
                SDL_GetRendererOutputSize(d.renderer, &m_width, &m_height);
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
                m_backPressed = true;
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

} // namespace eng
