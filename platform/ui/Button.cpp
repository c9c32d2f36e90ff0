/*
 * Handles clicks on push buttons and check boxes. A pointer click and a click from code share one
 * path through Press, while a toggle's click goes through SetIsOn, which updates the graphic
 * before listeners run.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"

namespace eng
{

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press()
{
    if (!isActiveAndEnabled() || !IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

// Scenes are searched in loaded order and the first match wins, so duplicate names hide later
// buttons.
Button* Button::FindActive(const std::string& name)
{
    for (Scene* s : SceneManager::Get().loadedScenes())
        for (GameObject* root : s->roots())
            for (Button* b : root->GetComponentsInChildren<Button>(false))
                if (b->gameObject()->name() == name && b->isActiveAndEnabled() && b->IsInteractable() &&
                    !b->gameObject()->IsBeingDestroyed())
                    return b;
    return nullptr;
}

Graphic* Toggle::graphic() const { return m_graphic.Get(); }

void Toggle::SetGraphic(Graphic* g)
{
    m_graphic = g;
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = m_graphic.Get())
        g->SetEnabled(m_isOn);
}

void Toggle::SetIsOn(bool on, bool notify)
{
    // Setting the current value returns early, so listeners are not called again.
    if (on == m_isOn)
        return;
    m_isOn = on;
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (isActiveAndEnabled() && IsInteractable())
        SetIsOn(!m_isOn);
}

// Brings the graphic in line with the initial state, which SetIsOn never applied.
void Toggle::Start() { ShowGraphic(); }

} // namespace eng
