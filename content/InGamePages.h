// The in-game scene's pages of the UI root: the HUD over the play field and the end-of-level
// page. Each starts hidden and disabled.
#pragma once

namespace eng
{
class Transform;
}

namespace game
{

void BuildHudPage(eng::Transform* root);
void BuildEndOfLevelPage(eng::Transform* root);
// Automation: "endGame" (the end-of-level page while it is up: title, progress, buttons).
void RegisterInGamePagesState();

} // namespace game
