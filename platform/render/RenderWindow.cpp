// The render device's window: opening it with the best renderer that can be made, at a remembered
// place, fullscreen on and off, where it is, and its display's refresh rate.
#include "platform/render/RenderDevice.h"

#include "platform/core/Log.h"
#include "platform/render/RenderDeviceInternal.h"

namespace eng
{

using namespace device;

// Closing first meets EnsureVideo's condition that no window is open, since it may stop the
// running video. Each failure return leaves the device closed, with neither window nor renderer
// held.
bool RenderDevice::OpenWindow(const std::string& title, int w, int h)
{
    Close();
    if (w <= 0 || h <= 0)
    {
        LogError("cannot open a window of " + std::to_string(w) + "x" + std::to_string(h) + " points");
        return false;
    }
    // SDL makes no touch events from the mouse, so a click does not reach the event pump a second
    // time as a finger; touches do still produce mouse events.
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
    // Each attempt runs only while the renderer is still null, so the first success wins. The
    // Software choice skips straight to the last attempt.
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
        // A window without a renderer must not stay behind: fullscreen() and windowPlace() go by
        // the window pointer, while IsOpen() goes by the renderer.
        SDL_DestroyWindow(m_impl->window);
        m_impl->window = nullptr;
        return false;
    }
    // On a display with two pixels per point, 800x600 points give 1600x1200 here. This comes
    // before Opened, which logs the size.
    SDL_GetRendererOutputSize(m_impl->renderer, &m_width, &m_height);
    m_headless = false;
    Opened("window");
    return true;
}

bool RenderDevice::OpenWindow(const std::string& title, const WindowPlace& place)
{
    if (!OpenWindow(title, place.w, place.h))
        return false;
    SDL_Window* win = m_impl->window;
    if (place.positioned)
    {
        // Only where the whole title bar's corner is on a display the player still has.
        bool onDisplay = false;
        // Tested 8 points inside the window's corner: on a display starting at 0,0 a place of -4,0
        // tests 4,8 and is kept, while -10,0 tests -2,8 and is dropped.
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
    // Taken after any move and before fullscreen, so it holds the place to return to, even when
    // the window was centred instead.
    m_windowed = windowPlace();
    if (place.fullscreen)
        SetFullscreen(true);
    return true;
}

bool RenderDevice::fullscreen() const
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so desktop fullscreen counts too.
    return m_impl->window && (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderDevice::SetFullscreen(bool on)
{
    SDL_Window* win = m_impl->window;
    if (!win || on == fullscreen())
        return;
    // Must precede the switch: once fullscreen, windowPlace() only hands back m_windowed.
    if (on)
        m_windowed = windowPlace();
    if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        LogWarning(std::string("window: cannot ") + (on ? "go fullscreen: " : "leave fullscreen: ") + SDL_GetError());
        return;
    }
    // A width of 0 means no place was remembered; the window then keeps what SDL gives it.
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

// SDL also uses 0 for an unspecified rate, so check before dividing by the result.
int RenderDevice::refreshRate() const
{
    SDL_DisplayMode mode{};
    if (!m_impl->window || SDL_GetWindowDisplayMode(m_impl->window, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

} // namespace eng
