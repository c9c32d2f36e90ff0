// The size of the screen the UI lays out for: the render device's output, or a fixed size set by
// tests and tools. Without either, 540 x 960 (the default window).
#pragma once

#include "platform/core/Math.h"

namespace eng
{

class UiScreen
{
  public:
    static float width();
    static float height();
    static Vector2 size() { return {width(), height()}; }
    // w or h <= 0 clears the override.
    static void SetSizeOverride(int w, int h);
};

} // namespace eng
