// The in-game scene's way home: one button, "HomeButton", that fades to the home scene.
#pragma once

#include "screens/Page.h"

namespace game
{

class BackToHomePage : public Page
{
  public:
    void OnButtonClicked(eng::Button* button) override;
};

} // namespace game
