// An orthographic camera looking down +z at the xy plane, and the screen <-> world mappings.
// Screen points are pixels from the BOTTOM-LEFT of the output (y up), with z the distance in
// front of the camera; viewport points are the same divided by the output size.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace eng
{

class Camera : public Component
{
  public:
    // Half the view height in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth; only the lowest clears the frame.
    float depth = 0;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    ~Camera() override;

    // Output size in pixels: the render device's, unless set here (0 = follow the device).
    // Without an open device and no size set, 540 x 960.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetPixelSize(int w, int h);
    float aspect() const;
    // World units per pixel is 1 / pixelsPerUnit().
    float pixelsPerUnit() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The part of the xy plane the camera sees, as a world-space box (for culling).
    Bounds viewBounds() const;
    // World -> camera space: the camera's position and rotation (its scale is ignored).
    Matrix4x4 worldToCameraMatrix() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int m_pixelW = 0, m_pixelH = 0;
};

} // namespace eng
