// Turns the window's pointer events into the touch list's finger events: the left mouse button
// is finger 0, touch fingers get ids 1, 2, ... (the smallest free one when a finger goes down),
// and positions go from window points with a top-left origin to pixels from the bottom-left.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace eng
{

class TouchEvents
{
  public:
    // Output size in pixels and pixels per window point (above 1 on high-DPI screens).
    void SetOutput(int pixelWidth, int pixelHeight, float pixelsPerPointX = 1, float pixelsPerPointY = 1);

    void MouseDown(float x, float y);
    void MouseMove(float x, float y);
    void MouseUp(float x, float y);
    // A wheel turned with the pointer at window point (x, y); notches, y > 0 away from the user.
    void MouseWheel(float x, float y, float dx, float dy);
    // x and y normalised 0..1 over the window, top-left origin, as touch screens report them.
    void FingerDown(int64_t deviceFinger, float x, float y);
    void FingerMove(int64_t deviceFinger, float x, float y);
    void FingerUp(int64_t deviceFinger, float x, float y);
    // Every finger that is down is reported cancelled (focus lost, device closed).
    void CancelAll();

    int fingersDown() const { return static_cast<int>(m_fingers.size()) + (m_mouseDown ? 1 : 0); }

  private:
    Vector2 FromPoints(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    int IdOf(int64_t deviceFinger) const;

    int m_w = 0, m_h = 0;
    float m_sx = 1, m_sy = 1;
    bool m_mouseDown = false;
    Vector2 m_mousePos;
    struct Finger
    {
        int64_t device;
        int id;
        Vector2 pos;
    };
    std::vector<Finger> m_fingers;
};

} // namespace eng
