// The render device's private parts, shared by its sources in platform/render (RenderDevice.cpp,
// FrameRecording.cpp, FrameSending.cpp, ReadBack.cpp, RenderWindow.cpp, WindowEvents.cpp,
// HeadlessOutput.cpp): what the device holds beside its public fields (the SDL objects, the
// frames, the stores of set-aside pixels) and how SDL is started. Nothing else includes it.
#pragma once

#include "platform/render/FrameDiff.h"
#include "platform/render/FrameRecording.h"
#include "platform/render/PixelStore.h"
#include "platform/render/QuadTrimming.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TouchEvents.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng
{

namespace device
{

// Starts the SDL subsystems in `flags` unless they run; false and a log line when they cannot.
bool EnsureSdl(Uint32 flags);
// Starts SDL's video with the given driver (null: the platform's own, or SDL_VIDEODRIVER),
// stopping a video already running with another one. No window may be open.
bool EnsureVideo(const char* driver, std::string& why);
// Textures are drawn from the renderer's own pixel layout: RGBA bytes for GL (the layout the
// assets decode to), the output surface's layout for the software renderer.
Uint32 NativeFormatOf(SDL_Renderer* r, SDL_Surface* surface, SDL_Window* window);
// Whether the environment asks for the software renderer (TOVARA_RENDERER=software).
bool SoftwareAskedFor();
// The index of the named render driver, or -1.
int RenderDriverIndex(const char* name);

} // namespace device

struct RenderDevice::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    std::vector<int> scratchIndices, trimmedIndices;
    std::vector<SDL_Vertex> trimmedVertices;
    device::SplitScratch split;

    device::Frame frame, shown; // being recorded; last sent to the output
    size_t sent = 0;            // commands of `frame` already sent (a read-back mid-frame sends them)
    Uint64 lastPresent = 0;     // SDL_GetTicks64 of the last real present (window pacing)
    // glFinish of the off-screen GL output, whose swap does nothing: without it the software GPU
    // would put frames off (and keep their data) until a read-back.
    void (*finish)() = nullptr;

    TouchEvents touches;

    // The beginning of a frame that stayed the same (the background, most of the time), drawn
    // once into a texture and copied to the output while it stays so: the software GPU then
    // fills those pixels once instead of every frame. A window's GL output only (an output that
    // keeps its pixels draws only what changed instead); the copy is exact.
    SDL_Texture* beginning = nullptr;
    device::Frame beginningFrame; // the commands it holds
    bool beginningFailed = false;

    // An output that keeps its pixels from one frame to the next (off-screen: GL's pbuffer)
    // needs only the part of a frame that changed drawn again. The output holds exactly what
    // `shown` draws unless `outputLost` says otherwise.
    bool keepsPixels = false;
    std::vector<SDL_Rect> changed;

    // Copies of the off-screen output's pixels (see PixelStore): the frame's background layers
    // (its first steps, each covering much of the output, cleared colour included), put back
    // where a frame is drawn again instead of drawing them there.
    device::PixelStore backdrop;
    device::Frame backdropFrame; // the commands it holds; empty: none
    // Where the frame's background layers end (a command index), at most `upTo`: the steps after
    // the first clear while each reaches over half the output. 0 when there is no layer
    // after the clear.
    size_t BackgroundEnd(const std::vector<device::Step>& frameSteps, int w, int h, size_t upTo) const;
    // Where the still beginning of the frame ends, at most `upTo`: past the background layers and
    // every later layer that reaches over half the output (the dimming panel under a popup over
    // a page that stays as it is), 0 without background layers.
    size_t StillEnd(const std::vector<device::Step>& frameSteps, int w, int h, size_t upTo) const;
    // How many frames in a row began with the same still beginning, and where it ended: one that
    // lasts is set aside with the backdrop, so a popup's changes (its glow turning) put back
    // the page and its panel as copied pixels instead of drawing them again.
    size_t lastStill = 0;
    int stillFrames = 0;
    // Whether the frame begins with what the backdrop holds.
    bool BackdropFits() const
    {
        return backdrop.made() && !backdropFrame.commands.empty() &&
               device::CommonPrefix(frame, backdropFrame) == backdropFrame.commands.size();
    }
    // Draws the frame's commands before `upTo` whole, taking its background layers (the first
    // `background` commands; 0: none) into the backdrop on the way.
    void SendWhole(size_t upTo, size_t background, bool useBackdrop);
    bool storesLoaded = false; // the GL calls of the stores were looked up

    // A picture under a black veil that changes (a fade), or under a panel over the whole output
    // that changes (a popup's dimming panel fading in or out): the picture kept as it is without
    // what covers it, brought up to date where it changes, put back whole and covered again each
    // frame. Held while it is used and a little after (a panel fading slowly changes only every
    // other frame).
    device::PixelStore veiled;
    device::Frame veiledFrame; // the commands it holds
    int framesSinceVeiled = 0; // frames drawn another way since it was last used
    // Draws the frame so: the picture its commands before `at` draw, then the rest over it; `how`
    // names it in the frame's stats.
    void SendUnder(size_t at, const char* how);
    void DropVeiled()
    {
        veiled.Free(renderer);
        veiledFrame.Clear();
    }
    void DropStores()
    {
        DropVeiled();
        backdrop.Free(renderer);
        backdropFrame.Clear();
    }

    void Send(size_t from, size_t to = SIZE_MAX);
    // Sends what is recorded and not sent yet; outputLost: the output may not hold the frame shown
    // last.
    void SendPending(bool gl, bool outputLost, int w, int h);
    double redrawn = 0; // the share of the output the sends of this frame drew
    RenderDevice::FrameStats stats;
    int outputW = 0, outputH = 0;
    // Counts what a drawing step sent now fills: its reach (box) within the clip in force.
    void CountFill(const SDL_Rect& box, bool blended)
    {
        SDL_Rect clip{}, in;
        SDL_RenderGetClipRect(renderer, &clip);
        if (clip.w <= 0 || clip.h <= 0)
            clip = {0, 0, outputW, outputH};
        if (device::Intersect(box, clip, in))
        {
            stats.filled += device::AreaOf(in);
            if (blended)
                stats.blended += device::AreaOf(in);
        }
    }
    void SendFrame(bool gl, int w, int h);
    // Draws the frame's commands before `upTo` only within `changed` (disjoint rectangles).
    void SendChanged(size_t upTo = SIZE_MAX);
    // The drawing steps of `frame` (StepsOf), worked out once a send; cleared: it begins by
    // clearing the output.
    std::vector<device::Step> steps;
    bool cleared = false;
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

} // namespace eng
