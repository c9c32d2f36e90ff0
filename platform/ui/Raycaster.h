// Raycasters find what a touch hits. Each enabled raycaster adds its hits for a screen point;
// the event system orders all of them and the first one wins. GraphicRaycaster, on a canvas,
// tests the rectangles of the canvas's graphics; pages can put their own kind of raycaster on
// their canvas instead (a touch picker with enlarged targets, for example).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventData.h"

#include <climits>
#include <vector>

namespace eng
{

class Camera;
class Canvas;
class Graphic;

class BaseRaycaster : public Component
{
  public:
    virtual void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) = 0;
    // The camera a world-space canvas is seen through; null for screen-space.
    virtual Camera* eventCamera() const { return nullptr; }
    // Hits of raycasters with a higher priority come first.
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    // Enabled raycasters on active objects, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& all();

  protected:
    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
};

class GraphicRaycaster : public BaseRaycaster
{
  public:
    // Skip graphics turned away from the viewer (rotated about x or y past 90 degrees).
    bool ignoreReversedGraphics = true;

    Canvas* canvas() const;
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) override;
    Camera* eventCamera() const override;
    // For a screen-space canvas both are its place in the drawing order (layer, then sorting
    // order, then hierarchy), so the canvas drawn on top takes the touch.
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    static bool IsReversed(const Graphic& g);
};

} // namespace eng
