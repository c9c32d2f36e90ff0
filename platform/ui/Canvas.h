// A canvas: the root of a UI tree, drawn after the world in sorting order. A screen-space
// canvas covers the screen (sized through its CanvasScaler); a world-space canvas sits in the
// world under its Transform and is seen through a camera. A canvas below another canvas lays
// out like any element but draws as its own layer with its own sorting order.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UiMath.h"

#include <string>
#include <vector>

namespace eng
{

class Camera;
class Graphic;

enum class RenderMode
{
    ScreenSpaceOverlay,
    WorldSpace,
};

class Canvas final : public Component
{
  public:
    RenderMode renderMode() const { return m_mode; }
    void SetRenderMode(RenderMode m);
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    // Canvases sort by layer first (the layers' drawing order), then by sorting order. An unknown
    // layer name is logged and the canvas goes to "Default".
    const std::string& sortingLayerName() const { return m_layerName; }
    void SetSortingLayerName(const std::string& name);
    // The layer's place in the drawing order.
    int sortingLayerValue() const;
    // The camera of a world-space canvas (the main camera when none is set).
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* cam);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // A root screen-space canvas sets its own size from the screen.
    bool drivesSize() const;
    // Its size in canvas units: the screen divided by the scale factor.
    Vector2 drivenSize() const;
    // Its place among the active canvases in the last drawing order (later is on top).
    int renderOrder() const { return m_renderOrder; }
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Units of the root canvas -> screen pixels (bottom-left origin).
    Affine2 canvasToScreen() const;
    // The same, as of the last RefreshGraphics (cheap; for the per-frame passes).
    const Affine2& screenMatrix() const { return m_screenMatrix; }

    // The graphics it draws, in drawing order (a nested canvas keeps its own), as of the last
    // RefreshGraphics.
    const std::vector<Graphic*>& graphics() const { return m_graphics; }
    // Walks its tree again: drawing order, group alpha and blocking, clip rectangles.
    void RefreshGraphics();

    // Active canvases in drawing order: lower layer first, then lower sorting order; equal ones
    // in hierarchy order.
    static std::vector<Canvas*> ActiveInDrawOrder();
    // Whether any canvas is enabled.
    static bool AnyEnabled();
    // Refreshes every active canvas and notices a changed screen size.
    static void RefreshAll();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ClearGraphics();
    void Forget(Graphic* g);
    friend class Graphic;

    RenderMode m_mode = RenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    std::string m_layerName = "Default";
    Ref<Camera> m_camera;
    std::vector<Graphic*> m_graphics;
    Vector2 m_lastSize{-1, -1};
    int m_renderOrder = 0;
    Affine2 m_screenMatrix;
};

} // namespace eng
