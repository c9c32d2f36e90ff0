// The frame's drawing, in order: clear to the main camera's background, the world, the UI pass,
// the overlay pass, present. RenderFrame is the frame loop's render hook.
#pragma once

#include "platform/core/Math.h"

#include <functional>

namespace eng
{

struct FrameStats
{
    int renderers = 0; // drawn in the world pass (after culling)
    int drawCalls = 0;
    int triangles = 0;
};

class Graphics
{
  public:
    static void RenderFrame();
    // The world pass alone, with the main camera (no clear, no present).
    static void RenderWorld();

    // Drawn after the world (the UI toolkit's canvases). One pass; setting it replaces the last.
    static void SetUiPass(std::function<void()> pass);

    // Overlay callbacks run after the UI, in the order they were added; then the overlay colour
    // (the scene fader) covers the whole screen on top of everything.
    static int AddOverlayPass(std::function<void()> pass);
    static void RemoveOverlayPass(int id);
    static void SetOverlay(Color c);
    static void ClearOverlay();
    static Color overlay();

    static const FrameStats& lastFrameStats();
    // Forgets the passes and the overlay (tests).
    static void Reset();
};

} // namespace eng
