// Tells a touch on empty screen from a touch on a control: the UI event system's selected
// object is the control a touch last went down on. One per scene, reached through I.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <string>

namespace eng
{
class EventSystem;
}

namespace fw
{

class UiTouchCheck : public eng::Component
{
  public:
    static UiTouchCheck* I() { return fw::Game::FindCurrent<UiTouchCheck>(); }

    // The selected object, or null when nothing is selected or no event system is known.
    eng::GameObject* GetClickedObj() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Ref<eng::EventSystem> m_eventSys;
};

} // namespace fw
