// A push button: a press and a release on it invoke its onClick listeners. Pages tell their
// buttons apart by the button object's name.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace eng
{

class Button : public Selectable, public IPointerClickHandler
{
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code (automation): true when it is active and interactable.
    bool Press();

    // The active, interactable button with that object name in the loaded scenes, or null.
    static Button* FindActive(const std::string& name);
};

// A check box: a click flips isOn; its graphic shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler
{
  public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Notifies the listeners only when the value changes and notify is set.
    void SetIsOn(bool on, bool notify = true);
    Graphic* graphic() const;
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void Start() override;

  private:
    void ShowGraphic();
    bool m_isOn = true;
    Ref<Graphic> m_graphic;
};

} // namespace eng
