/*
 * Gives a control its pressed and disabled look. Pointer events only set the pressed flag; Update
 * turns that flag and the interactable state into a target tint and scale, moves towards them and
 * writes them to the graphic and the rectangle. Disabling the control resets all of this through
 * Snap.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
// Seconds for the whole way between rest and full press scale.
constexpr float kScaleTime = 0.06f;

Color Scaled(Color c, float k)
{
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), std::min(1.0f, c.a * k)};
}

// Each channel moves at most `step` towards the target, so a fade ends exactly on it.
Color StepTowards(Color from, Color to, float step)
{
    auto mv = [step](float a, float b) { return a + std::clamp(b - a, -step, step); };
    return {mv(from.r, to.r), mv(from.g, to.g), mv(from.b, to.b), mv(from.a, to.a)};
}
} // namespace

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::EffectOn(*gameObject()).interactable; }

Graphic* Selectable::targetGraphic() const
{
    if (Graphic* g = m_target.Get())
        return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) { m_target = g; }

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    m_pressed = true;
    if (EventSystem* es = EventSystem::current())
        es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) { m_pressed = false; }

void Selectable::Update()
{
    const bool on = IsInteractable();
    // A control that is switched off while held lets go, so it does not come back pressed.
    if (!on)
        m_pressed = false;
    const Color target = Scaled(!on         ? colors.disabledColor
                                : m_pressed ? colors.pressedColor
                                            : colors.normalColor,
                                colors.colorMultiplier);
    const float targetScale = m_pressed ? pressedScale : 1.0f;
    const float dt = Time::unscaledDeltaTime();
    // The first update after a reset takes the target at once, so a control that appears disabled
    // does not fade into it.
    if (!m_snapped)
    {
        m_tint = target;
        m_scale = targetScale;
        m_snapped = true;
    }
    else
    {
        // The step is a share of the full 0..1 range: with a fade of 0.1 and dt 0.02 it is 0.2, so
        // going from 1 to 0.78 takes two updates.
        m_tint = colors.fadeDuration > 0 ? StepTowards(m_tint, target, dt / colors.fadeDuration) : target;
        const float maxStep = std::fabs(1.0f - pressedScale) * dt / kScaleTime;
        m_scale += std::clamp(targetScale - m_scale, -maxStep, maxStep);
    }
    if (Graphic* g = targetGraphic())
        g->SetTint(m_tint);
    if (auto* rt = GetComponent<RectTransform>())
        rt->SetDisplayScale(m_scale);
}

// Writes the rest look straight to the graphic and rectangle instead of leaving it to a later
// Update.
void Selectable::Snap()
{
    m_pressed = false;
    m_snapped = false;
    m_scale = 1;
    if (auto* rt = GetComponent<RectTransform>())
        rt->SetDisplayScale(1);
    if (Graphic* g = targetGraphic())
        g->SetTint(Color::White());
}

void Selectable::OnDisable() { Snap(); }

} // namespace eng
