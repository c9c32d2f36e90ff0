// The scenes of start-up and the flow between them: the logo scene the game opens with, the
// loading scene, the home scene and the level-list scene; and what every gameplay scene holds
// (its game loader, its touch check with the UI event system, its game manager).
#pragma once

namespace eng
{
class Scene;
}

namespace game
{

constexpr const char* kLogoScene = "LogoScene";
// The logo's other way out: no loading scene; the logo loads the in-game scene while it shows
// and the fader switches over.
constexpr const char* kLogoFadeScene = "LogoFadeScene";

void BuildLogoScene(eng::Scene& scene);
void BuildLogoFadeScene(eng::Scene& scene);
void BuildLoadingScene(eng::Scene& scene);
void BuildHomeScene(eng::Scene& scene);
void BuildSelectLevelScene(eng::Scene& scene);

// The game's sorting layers, the same in every scene.
void SetSortingLayers();
// A gameplay scene's loader (which makes the long-lived services once per run), its touch
// check and event system, and its game manager. Call it first when building the scene.
void AddGameSceneServices();
// Whether the level list draws its own backdrop in this scene: on over a level, off in a menu
// scene whose backdrop looks the same (the window's pixels are not filled twice). The UI root
// outlives scenes, so every scene that can show the list says which it needs.
void UseLevelListBackdrop(bool own);

} // namespace game
