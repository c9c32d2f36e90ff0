// A picture in the UI: a sprite (or plain colour) drawn in its rectangle, plain, nine-sliced or
// partly filled (progress meters, ring timers). Named UiImage because eng::Image is the CPU-side
// pixel image.
#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageGeometry.h"

#include <vector>

namespace eng
{

class UiImage : public Graphic
{
  public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0 .. 1.
    void SetFillAmount(float f);

    // The sprite's size in canvas units (its pixels scaled by its pixels per unit against 100).
    void SetNativeSize();

    // The geometry it draws, in local units (tests and effects).
    void BuildGeometry(std::vector<UiVertex>& vertices, std::vector<int>& indices) const;
    void Draw(UiDrawContext& ctx) override;

  private:
    float m_fillAmount = 1;
    std::vector<UiVertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace eng
