// The headless output: an off-screen window drawn by the GL ES 2 renderer (through SDL's
// off-screen video driver and EGL, on the software GPU when there is no real one), or, when no
// GL context can be made or the software renderer is asked for, a surface drawn by SDL's
// software renderer.
#include "platform/render/RenderDevice.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDeviceInternal.h"

namespace eng
{

using namespace device;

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

} // namespace eng
