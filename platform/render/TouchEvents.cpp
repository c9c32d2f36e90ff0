// Pointer events -> touch list.
#include "platform/render/TouchEvents.h"

#include "platform/input/Input.h"

#include <algorithm>

namespace eng
{

void TouchEvents::SetOutput(int pixelWidth, int pixelHeight, float pixelsPerPointX, float pixelsPerPointY)
{
    m_w = pixelWidth;
    m_h = pixelHeight;
    m_sx = pixelsPerPointX > 0 ? pixelsPerPointX : 1;
    m_sy = pixelsPerPointY > 0 ? pixelsPerPointY : 1;
}

// The y axis flips after scaling: with m_h 800 and m_sy 2, a point 100 below the top gives 800 -
// 200 = 600 pixels from the bottom.
Vector2 TouchEvents::FromPoints(float x, float y) const { return {x * m_sx, m_h - y * m_sy}; }

Vector2 TouchEvents::FromNormalised(float x, float y) const { return {x * m_w, (1.0f - y) * m_h}; }

int TouchEvents::IdOf(int64_t deviceFinger) const
{
    for (const Finger& f : m_fingers)
        if (f.device == deviceFinger)
            return f.id;
    return -1;
}

void TouchEvents::MouseDown(float x, float y)
{
    // A second press while one is held is dropped, so finger 0 gets one Began per Ended or
    // Canceled.
    if (m_mouseDown)
        return;
    m_mouseDown = true;
    m_mousePos = FromPoints(x, y);
    Input::InjectTouch(0, TouchPhase::Began, m_mousePos);
}

void TouchEvents::MouseMove(float x, float y)
{
    if (!m_mouseDown)
        return;
    m_mousePos = FromPoints(x, y);
    Input::InjectTouch(0, TouchPhase::Moved, m_mousePos);
}

void TouchEvents::MouseUp(float x, float y)
{
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    m_mousePos = FromPoints(x, y);
    Input::InjectTouch(0, TouchPhase::Ended, m_mousePos);
}

void TouchEvents::MouseWheel(float x, float y, float dx, float dy)
{
    if (dx != 0 || dy != 0)
        Input::InjectScroll(FromPoints(x, y), {dx, dy});
}

void TouchEvents::FingerDown(int64_t deviceFinger, float x, float y)
{
    // A repeated down for a finger already listed changes nothing, not even its position.
    if (IdOf(deviceFinger) >= 0)
        return;
    // Ids start at 1 because the mouse owns 0. With 1 and 3 held, the search stops at 2; a
    // released id is reused.
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    Vector2 p = FromNormalised(x, y);
    m_fingers.push_back({deviceFinger, id, p});
    Input::InjectTouch(id, TouchPhase::Began, p);
}

void TouchEvents::FingerMove(int64_t deviceFinger, float x, float y)
{
    for (Finger& f : m_fingers)
        if (f.device == deviceFinger)
        {
            f.pos = FromNormalised(x, y);
            Input::InjectTouch(f.id, TouchPhase::Moved, f.pos);
        }
}

void TouchEvents::FingerUp(int64_t deviceFinger, float x, float y)
{
    int id = IdOf(deviceFinger);
    if (id < 0)
        return;
    // The id is looked up and Ended is sent before the entry goes, since erasing it frees the id
    // for the next finger.
    Input::InjectTouch(id, TouchPhase::Ended, FromNormalised(x, y));
    std::erase_if(m_fingers, [&](const Finger& f) { return f.device == deviceFinger; });
}

// No position comes with a cancel, so each touch ends at its last stored one. The state is cleared
// afterwards, which makes a late move or up for these touches do nothing.
void TouchEvents::CancelAll()
{
    if (m_mouseDown)
        Input::InjectTouch(0, TouchPhase::Canceled, m_mousePos);
    m_mouseDown = false;
    for (const Finger& f : m_fingers)
        Input::InjectTouch(f.id, TouchPhase::Canceled, f.pos);
    m_fingers.clear();
}

} // namespace eng
