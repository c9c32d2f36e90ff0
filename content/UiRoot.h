// The UI root template: the page handler on a screen canvas above every scene's own canvases,
// with each page as a direct child. The game loader builds it once per run.
#pragma once

namespace eng
{
class GameObject;
}

namespace game
{

// Builds the UI root with every page (each starts hidden and disabled) and returns it.
eng::GameObject* BuildUiRoot();

} // namespace game
