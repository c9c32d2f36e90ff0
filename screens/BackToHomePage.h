// The in-game scene's buttons over the play field: "HomeButton", which fades to the home scene,
// and the hint button ("HintButton").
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
