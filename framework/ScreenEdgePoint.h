// A world-space point kept at the middle of one screen edge (top, left, bottom or right), at a
// fixed depth in front of the main camera. Scenes hang things on these so they sit against the
// screen's edges on screens of any size and shape; others read the place through GetPos().
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng
{
class Camera;
}

namespace fw
{

class ScreenEdgePoint : public eng::Component
{
  public:
    enum class Marker
    {
        Top = 0,
        Left = 1,
        Bottom = 2,
        Right = 3,
    };

    Marker marker = Marker::Top;

    eng::Vector3 GetPos() const { return m_pos; }
    // The screen point of an edge's middle, in pixels from the bottom-left, at that depth.
    static eng::Vector3 EdgePoint(Marker m, float width, float height, float depth);
    // Moves the object to its edge now (the late pass does it every frame).
    void Place();

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    eng::Ref<eng::Camera> m_camera;
    float m_zOffset = 10; // depth in front of the camera
    eng::Vector3 m_pos;   // the world position of the last placing
};

} // namespace fw
