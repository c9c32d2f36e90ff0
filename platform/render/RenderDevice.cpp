// The render device on SDL2: a window or an off-screen output with the GL ES 2 renderer, or
// SDL's software renderer. This file holds the device's life: starting SDL, opening (see
// RenderWindow.cpp and HeadlessOutput.cpp for the two kinds of output), what opening resets,
// and closing. Recording a frame is in FrameRecording.cpp, sending it at Present in
// FrameSending.cpp, reading pixels back in ReadBack.cpp, the event pump in WindowEvents.cpp.
#include "platform/render/RenderDevice.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDeviceInternal.h"
#include "platform/render/Texture.h"

#include <cstdlib>
#include <cstring>

namespace eng
{

namespace device
{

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

bool EnsureSdl(Uint32 flags)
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
bool EnsureVideo(const char* driver, std::string& why)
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
Uint32 NativeFormatOf(SDL_Renderer* r, SDL_Surface* surface, SDL_Window* window)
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

} // namespace device

using namespace device;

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

} // namespace eng
