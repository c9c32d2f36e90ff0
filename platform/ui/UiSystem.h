// The UI's two frame steps. Update runs in the frame's input step, after the touch list is read
// and before any component's Update: it lays the canvases out and lets the event system handle
// the touches, so game code already knows this frame whether a touch belongs to the UI.
// Render draws every canvas in drawing order after the world; Install registers it as the
// render pass's UI step.
#pragma once

namespace eng
{

class UiSystem
{
  public:
    // Canvases and the current event system's touch handling. Creates an event system (kept
    // across scene loads) when canvases exist and there is none.
    static void Update();
    // Draws the canvases onto the open render device.
    static void Render();
    // Registers Render with Graphics::SetUiPass. Safe to call more than once.
    static void Install();
};

} // namespace eng
