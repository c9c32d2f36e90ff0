// The window's event pump: SDL's events become the game's quit request, the output's new size, the
// app going to the background and back, the back key, and touches for the input layer.
#include "platform/render/RenderDevice.h"

#include "platform/core/Ambient.h"
#include "platform/core/AppPause.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDeviceInternal.h"

namespace eng
{

namespace
{

// Any sign of the player wakes the page's resting decorations (touches, wheels and the back key
// do so as they reach the input layer).
bool ShowsThePlayer(const SDL_Event& e)
{
    return e.type == SDL_MOUSEMOTION || e.type == SDL_KEYDOWN ||
           (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED));
}

// The back key (Escape, or a phone's back button) goes to the input layer; F11 toggles fullscreen.
void KeyDown(const SDL_KeyboardEvent& key, RenderDevice& device)
{
    if (!key.repeat && (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK))
        Input::InjectBackKey();
    else if (!key.repeat && key.keysym.sym == SDLK_F11)
        device.SetFullscreen(!device.fullscreen());
}

// Mouse (left button, wheel) and finger events to the touch list; other events are left alone.
// Mouse events that SDL makes from touches would report every finger twice, and touches it makes
// from the mouse would report the mouse twice.
void PassPointerEvent(const SDL_Event& e, TouchEvents& touches)
{
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            touches.MouseDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            touches.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            touches.MouseUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
        {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            touches.MouseWheel(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY),
                               e.wheel.preciseX * flip, e.wheel.preciseY * flip);
        }
        break;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
            touches.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
        break;
    case SDL_FINGERMOTION:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
            touches.FingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
        break;
    case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
            touches.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
        break;
    default:
        break;
    }
}

} // namespace

void RenderDevice::PollEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    MapPointerToOutput();
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (ShowsThePlayer(e))
            Ambient::NoteActivity();
        switch (e.type)
        {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            WindowEvent(e.window.event, e.window.data1, e.window.data2);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            AppPause::Set(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            AppPause::Set(false);
            break;
        case SDL_KEYDOWN:
            KeyDown(e.key, *this);
            break;
        default:
            PassPointerEvent(e, m_impl->touches);
            break;
        }
    }
}

void RenderDevice::MapPointerToOutput()
{
    // Window points -> output pixels (they differ on high-DPI screens): pointer events come in
    // points, the game draws and reads touches in the output's pixels.
    float sx = 1, sy = 1;
    if (m_impl->window)
    {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_impl->window, &ww, &wh);
        if (ww > 0 && wh > 0)
        {
            sx = static_cast<float>(m_width) / ww;
            sy = static_cast<float>(m_height) / wh;
        }
    }
    m_impl->touches.SetOutput(m_width, m_height, sx, sy);
}

void RenderDevice::WindowEvent(int event, int data1, int data2)
{
    Impl& d = *m_impl;
    TrackWindowEvent(event, data1, data2);
    if (event == SDL_WINDOWEVENT_SIZE_CHANGED && d.renderer && d.window)
    {
        SDL_GetRendererOutputSize(d.renderer, &m_width, &m_height);
        MapPointerToOutput(); // a click that follows in this batch lands on the new size
        d.DropBeginning();    // made for the old size
        d.DropStores();
        m_invalid = true;
    }
    else if (event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SHOWN)
    {
        m_invalid = true; // the window's picture was lost or damaged
    }
    else if (event == SDL_WINDOWEVENT_FOCUS_LOST)
    {
        // A finger that is down when the app loses focus will never report its lift.
        d.touches.CancelAll();
    }
    else if (event == SDL_WINDOWEVENT_CLOSE)
    {
        m_quit = true;
    }
    else if (event == SDL_WINDOWEVENT_MINIMIZED)
    {
        AppPause::Set(true);
    }
    else if (event == SDL_WINDOWEVENT_RESTORED)
    {
        m_invalid = true; // the picture is shown again
        AppPause::Set(false);
    }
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

void RenderDevice::WaitForEvents(int ms)
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        SDL_WaitEventTimeout(nullptr, ms);
}

} // namespace eng
