// A page's touch picker: it tells the UI event system which one control of its canvas a touch
// hits. Every control's rectangle is enlarged by a touch radius (its own TouchRadius, or the
// picker's global radii when those are switched on); of all controls whose enlarged rectangle
// holds the touch, the best is picked: by priority, then whether the touch lies inside the
// control proper, then the distance to it, then drawing depth (on top first). Small buttons
// are easier to hit that way, and neighbours do not steal touches that land inside a button.
//
// It sits on a page's canvas in place of the plain graphic raycaster; the page switches it off
// to make itself deaf (beneath a modal page). When a RadiusPickerSet is active, the set runs
// the enabled pickers and keeps only the best hit of all of them.
#pragma once

#include "screens/TouchRadius.h"

#include "platform/ui/Raycaster.h"

#include <climits>
#include <vector>

namespace eng
{
class Canvas;
class Graphic;
} // namespace eng

namespace game
{

class RadiusPicker final : public eng::GraphicRaycaster
{
  public:
    static constexpr int kNoEventMaskSet = -1;

    // World objects that can hide the controls of a world-space canvas.
    enum class BlockingObjects
    {
        None = 0,
        TwoD = 1,
        ThreeD = 2,
        All = 3,
    };

    // Enlarge every control, also those without a TouchRadius: X for left and right, Y for
    // top and bottom.
    bool m_globalRadiusOverload = false;
    float m_globalRadiusOverloadX = 10, m_globalRadiusOverloadY = 10;
    // Authoring aid: outlines every control's enlarged rectangle (green) and its control
    // proper (blue) over the finished frame.
    bool m_debugDrawTouchRadius = false;
    BlockingObjects blockingObjects = BlockingObjects::None;
    int m_blockingMask = -1; // every layer

    // The event system's call: nothing while a RadiusPickerSet is active (the set runs this
    // picker itself), else RaycastManual.
    void Raycast(const eng::PointerEventData& e, std::vector<eng::RaycastResult>& out) override;
    // The full test: appends at most one hit, the best control of this canvas at the touch.
    void RaycastManual(const eng::PointerEventData& e, std::vector<eng::RaycastResult>& out);

    // The best control at a screen point, or null (what RaycastManual would report).
    eng::Graphic* Pick(eng::Vector2 screen);

    // The canvas of the page (found on first use).
    eng::Canvas* pageCanvas() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void DrawTouchRadii() const;
    // The enlargement of a control on each side; false when it has none.
    bool Growth(const TouchRadius* radius, SideGrowth& grow) const;

    struct Candidate
    {
        eng::Graphic* graphic = nullptr;
        TouchRadius* radius = nullptr;
        TouchPlace place;
        int depth = 0;
    };
    // Negative when a should be picked before b.
    int Compare(const Candidate& a, const Candidate& b) const;
    bool Holds(const eng::Graphic& g, const TouchRadius* radius, eng::Vector2 screen) const;
    eng::Graphic* Best(eng::Vector2 screen);

    mutable eng::Ref<eng::Canvas> m_canvas;
    std::vector<Candidate> m_candidates; // scratch, kept between touches
    int m_overlayPass = -1;
};

} // namespace game
