// The daily challenge's screens: its button on the home page, the card after a run (a page of
// the UI root), and the run's display over the play field of the in-game scene.
#pragma once

#include "screens/HomePage.h"

namespace eng
{
class Transform;
}

namespace game
{

// "DailyChallengeButton" with its NEW and DONE badges and the days in a row, under the home
// page's other buttons.
void BuildDailyChallengeButton(HomePage::Parts& parts, eng::Transform* t);
void BuildDailyChallengeEndPage(eng::Transform* root);
// The stars and the count-down, on the in-game scene's information layer.
void BuildDailyModeDisplay(eng::Transform* infoLayer);

} // namespace game
