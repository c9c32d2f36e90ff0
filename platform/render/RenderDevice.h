// The low-level drawing device: one window (or one off-screen surface when headless) with its
// renderer, textured triangle drawing, clipping, read-back and the window's event pump.
//
// Drawing is in pixels with the origin at the TOP-LEFT of the output (the renderer's own
// convention). Touches handed to the input layer are converted to pixels from the bottom-left.
//
// Both a window and a headless run draw with the OpenGL ES 2 renderer: headless through SDL's
// off-screen video driver and EGL, which on a machine without a GPU runs on Mesa's software GPU
// (llvmpipe), so a screenshot shows exactly what a player sees. When no GL context can be made
// (or TOVARA_RENDERER=software asks for it) SDL's software renderer draws instead, into a
// window or an off-screen surface, and the log says so.
//
// A frame's drawing is recorded and sent to the renderer at Present. A frame that records
// exactly what the last presented one did is not drawn again: the output still shows it. The
// off-screen GL output keeps its pixels between frames, so there a frame is drawn again only
// within the rectangles where it differs from the last one (layers it shares with that frame
// are drawn there too, clipped), and the picture is the same as drawn whole. The background
// layers a frame begins with (the cleared colour and the layers over most of the output) are
// set aside as pixels once and put back, copied, where a frame is drawn again; a fade to or from
// black keeps the picture under it so and draws the veil over a copy, and so does a plain panel
// over the whole output that changes (a popup's dimming panel fading in or out over a page that
// stays) with the page under it. Opaque layers are drawn
// without blending, a layer of one plain colour without its texture, a blended layer with no
// opacity not at all, and blended quads of a picture only over its texels that show: the same
// colours for less work.
//
// Its sources, by concept: RenderDevice.cpp (starting SDL, opening, closing), RenderWindow.cpp
// (the window), HeadlessOutput.cpp (the off-screen output), WindowEvents.cpp (the event pump),
// FrameRecording.cpp (drawing calls become a recorded frame), QuadTrimming.cpp (cheaper forms
// of textured layers), FrameDiff.cpp (what changed since the last frame), FrameSending.cpp
// (Present: sending the frame, whole or where it changed), PixelStore.cpp (set-aside pixels of
// the off-screen GL output), ReadBack.cpp (pixels, screenshots); RenderDeviceInternal.h holds
// the private parts they share.
#pragma once

#include "platform/core/Math.h"
#include "platform/image/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng
{

class Texture;

// One vertex of DrawGeometry: position in pixels (top-left origin), colour 0..1, texture UV
// (0,0 = top-left of the texture).
struct Vertex
{
    float x = 0, y = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float u = 0, v = 0;
};

enum class BlendMode
{
    Alpha,    // normal: src * a + dst * (1 - a)
    Additive, // src * a + dst
    None,     // replace
};

// A rectangle in whole pixels, top-left origin.
struct PixelRect
{
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

enum class RendererChoice
{
    Auto,     // OpenGL ES 2 when a context can be made, else software
    Software, // always SDL's software renderer
};

// Where a window is and how big, in screen points, for remembering it between runs.
struct WindowPlace
{
    int x = 0, y = 0;        // top-left on the desktop
    int w = 0, h = 0;        // size when not fullscreen
    bool positioned = false; // x and y hold a place; otherwise the window is centred
    bool fullscreen = false;
    constexpr bool operator==(const WindowPlace&) const = default;
};

class RenderDevice
{
  public:
    static RenderDevice& Get();

    // Which renderer the next Open* makes. Starts as Software when the environment has
    // TOVARA_RENDERER=software, else Auto.
    void SetRendererChoice(RendererChoice c) { m_choice = c; }
    RendererChoice rendererChoice() const { return m_choice; }

    // A resizable, high-DPI aware window with a vsync GL ES 2 renderer (another accelerated
    // one, then software, when that cannot be made). w and h are the window size in screen
    // points. False and a log line when it cannot be opened. Closes whatever was open.
    bool OpenWindow(const std::string& title, int w, int h);
    // The same at a remembered place: a position that is on none of the displays now is
    // dropped (the window is centred), and a fullscreen place opens fullscreen.
    bool OpenWindow(const std::string& title, const WindowPlace& place);
    // An off-screen output of w x h pixels: a hidden off-screen window with the GL ES 2
    // renderer, or a surface with the software renderer.
    bool OpenHeadless(int w, int h);
    void Close();

    bool IsOpen() const;
    bool IsHeadless() const { return m_headless; }
    // Output size in pixels (larger than the window's point size on high-DPI screens).
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Bumped every time a device is opened; textures re-upload when it changes.
    uint64_t generation() const { return m_generation; }
    // The renderer drawing now: "opengles2", "software", ... (empty when closed).
    const std::string& rendererName() const { return m_rendererName; }
    bool IsSoftware() const { return m_rendererName == "software"; }

    // --- drawing -------------------------------------------------------------------------
    void Clear(Color c);
    void SetBlendMode(BlendMode m) { m_blend = m; }
    BlendMode blendMode() const { return m_blend; }
    // Triangles: n vertices, and ni indices (three per triangle); indices may be null (then the
    // vertices are taken three at a time). texture may be null (plain colour).
    void DrawGeometry(const Texture* texture, const Vertex* v, int n, const int* indices, int ni);
    // A filled rectangle in pixels (top-left origin), blended with the current blend mode.
    void FillRect(const Rect& r, Color c);
    // Restricts drawing to r (pixels, top-left origin) until ClearClipRect.
    void SetClipRect(const PixelRect& r);
    void ClearClipRect();
    bool hasClipRect() const { return m_clipped; }
    PixelRect clipRect() const { return m_clip; }
    // Sends the frame's drawing to the renderer and shows it, unless it is the same as the
    // frame shown last (then the output keeps that one).
    void Present();
    // Draw calls and triangles since the last Present (for benchmarks and debugging).
    int drawCalls() const { return m_drawCalls; }
    int triangles() const { return m_triangles; }
    // Whether the last Present found nothing changed and drew nothing; how many frames were
    // drawn and how many skipped since the device opened.
    bool lastFrameSkipped() const { return m_lastSkipped; }
    // The share of the output the last Present drew again: 0 when skipped, 1 when drawn whole; an
    // off-screen output, which keeps its pixels, draws only the part of a frame that changed.
    double lastFrameRedrawn() const { return m_lastRedrawn; }
    // What the last Present drew, for benchmarks: how (nothing, the changed rectangles, the whole
    // frame, a veiled picture, a picture under a panel), the draw calls recorded, the rectangles drawn again, and the
    // pixels the renderer was asked to fill (each step's reach within its clip and the
    // rectangles; an estimate, as a triangle fills less than its box), blended ones apart, and
    // the pixels copied as they are (set aside or put back).
    struct FrameStats
    {
        const char* how = "skipped";
        int drawCalls = 0, rects = 0;
        int64_t filled = 0, blended = 0, copied = 0;
    };
    const FrameStats& lastFrameStats() const { return m_lastStats; }
    long framesDrawn() const { return m_framesDrawn; }
    long framesSkipped() const { return m_framesSkipped; }
    // The next Present draws even an unchanged frame (the output was lost or damaged).
    void Invalidate() { m_invalid = true; }

    // --- read-back -----------------------------------------------------------------------
    // The current output as RGBA (empty image when nothing is open). Drawing recorded since the
    // last Present is sent to the renderer first.
    Image ReadPixels() const;
    // Writes the current output as a PNG. Headless this works at any time; in a window the
    // frame is only there between drawing and Present, so use QueueScreenshot there.
    bool SaveScreenshot(const std::string& path) const;
    // Writes the next presented frame as a PNG, just before it is presented.
    void QueueScreenshot(const std::string& path);

    // --- events --------------------------------------------------------------------------
    // Pumps the window events: close -> quitRequested(), resize -> new size, mouse left button
    // (finger 0) and touch fingers (ids 1, 2, ...) -> the input layer's touch list.
    void PollEvents();
    bool quitRequested() const { return m_quit; }
    void RequestQuit() { m_quit = true; }
    // Escape (the device back key, also the phone's back button) goes to Input::InjectBackKey;
    // F11 toggles fullscreen.

    // --- the window ----------------------------------------------------------------------
    // Fullscreen on the window's display at the desktop's resolution, or back to the window.
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // The window's place now; when fullscreen, the size and place it returns to. Zero-sized
    // when no window is open.
    WindowPlace windowPlace() const;
    // The refresh rate of the window's display in Hz; 0 when unknown or headless.
    int refreshRate() const;
    // The window has lost the keyboard focus or is minimised: the app is in the background.
    bool inBackground() const { return m_focusLost || m_minimized; }
    // Sleeps until an event arrives or `ms` milliseconds pass (a paused app waiting to return).
    void WaitForEvents(int ms);

    // For platform/render only: the SDL_Renderer* of the open device, or null, and the pixel
    // format (an SDL_PixelFormatEnum) its textures are drawn from without conversion.
    void* NativeRenderer() const;
    uint32_t NativeTextureFormat() const { return m_textureFormat; }
    // For platform/render only: the RGBA pixels of a texture of the open device (an
    // SDL_Texture* of w x h); false and a log line when they cannot be read.
    bool ReadTexture(void* native, int w, int h, std::vector<uint8_t>& rgba) const;

    ~RenderDevice();

  private:
    RenderDevice();
    bool OpenHeadlessGl(int w, int h, std::string& why);
    bool OpenHeadlessSoftware(int w, int h);
    void Opened(const std::string& how);
    void PaceSkippedFrame();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    RendererChoice m_choice = RendererChoice::Auto;
    std::string m_rendererName;
    uint32_t m_textureFormat = 0;
    bool m_lastSkipped = false;
    double m_lastRedrawn = 0;
    FrameStats m_lastStats;
    bool m_invalid = true;
    long m_framesDrawn = 0, m_framesSkipped = 0;
    bool m_headless = false;
    bool m_quit = false;
    bool m_focusLost = false;
    bool m_minimized = false;
    WindowPlace m_windowed; // the last place the window had while not fullscreen
    // The event pump's parts (WindowEvents.cpp): the pointer's scale from window points to
    // output pixels, and what a window event changes.
    void MapPointerToOutput();
    void WindowEvent(int event, int data1, int data2);
    void TrackWindowEvent(int event, int data1, int data2);
    bool m_clipped = false;
    PixelRect m_clip;
    std::string m_pendingScreenshot;
    BlendMode m_blend = BlendMode::Alpha;
    int m_width = 0, m_height = 0;
    uint64_t m_generation = 0;
    int m_drawCalls = 0, m_triangles = 0;
};

} // namespace eng
