// The endless run's screens: the revive panel and the card after a run (pages of the UI root),
// and the run's display over the play field of the in-game scene.
#pragma once

namespace eng
{
class Transform;
}

namespace game
{

void BuildRevivePanel(eng::Transform* root);
void BuildFireModeEndPage(eng::Transform* root);
// The score, the time bar and the run's progress, on the in-game scene's information layer.
void BuildFireModeDisplay(eng::Transform* infoLayer);

} // namespace game
