// The small rating menu: the way to the store page alone, closed by its buttons, its backdrop
// or the device back key.
#pragma once

#include "framework/GameContext.h"
#include "screens/Page.h"

namespace game
{

class RateMenu : public Page
{
  public:
    static RateMenu* Find() { return fw::Game::FindCurrent<RateMenu>(); }

    void OnButtonClicked(eng::Button* button) override;
    void SetAwake() override { fw::Game::Current().Put(this); }
    // The device back key while the menu is up: a click and it closes.
    void Back();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
