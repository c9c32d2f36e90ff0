// The information layer over the play field (caption, star bar): when a result is announced it
// steps back, half transparent and behind the result popups.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Object.h"

#include <string>

namespace eng
{
class Canvas;
class CanvasGroup;
} // namespace eng

namespace game
{

class InfoLayer : public fw::AuthoredComponent
{
  public:
    static constexpr const char* DEFAULT = "Default";
    static constexpr float BACK_ALPHA = 0.5f;

    // Finds the canvas and group on its own object and remembers how they look in front.
    bool OnValidate() override;
    // Opacity 0.5, sorting layer "Default".
    void MoveToBack();
    // Back to the opacity and layer it had when validated, for the next object.
    void MoveToFront();
    // The canvas and group found (null when missing).
    const eng::Canvas* canvas() const;
    const eng::CanvasGroup* canvasGroup() const;

  private:
    eng::Ref<eng::Canvas> m_canvas;
    eng::Ref<eng::CanvasGroup> m_canvasGroup;
    float m_frontAlpha = 1;
    std::string m_frontLayer = DEFAULT;
};

} // namespace game
