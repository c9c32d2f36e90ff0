// Base of the controls: interactable state (its own and its groups'), the colour tint of its
// target graphic for normal, pressed and disabled, and a small press scale. A control that is
// pressed becomes the event system's selected object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"

namespace eng
{

class Graphic;

struct ColorBlock
{
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f; // seconds of real time
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler
{
  public:
    ColorBlock colors;
    // The scale of the control while it is held (1: none).
    float pressedScale = 0.95f;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    // Its own flag and the groups above it.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }

    // The graphic it tints; its own object's graphic when none is set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override {}

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    // Back to rest: not pressed, no press scale, plain tint; the next Update starts afresh.
    void Snap();

    bool m_interactable = true;
    bool m_pressed = false;
    Ref<Graphic> m_target;
    Color m_tint = Color::White();
    float m_scale = 1;
    bool m_snapped = false;
};

} // namespace eng
