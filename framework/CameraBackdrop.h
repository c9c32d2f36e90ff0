// Keeps a backdrop sprite (drawn sliced or tiled) over the whole view of the main camera, so a
// window of any shape, a wide desktop one as much as a tall phone, shows the scene's background
// from edge to edge. It follows the camera when the window changes size.
#pragma once

#include "framework/ScreenSizeWatcher.h"

namespace fw
{

class CameraBackdrop final : public ScreenSizeWatcher
{
  public:
    // Sizes and centres the sprite on the camera's view now.
    void Fit();

  protected:
    void OnEnable() override { Fit(); }
    void OnResize(int width, int height) override;

  private:
    // World units added on every side, so rounding never shows a seam at the window's edge.
    float m_margin = 0.5f;
};

} // namespace fw
