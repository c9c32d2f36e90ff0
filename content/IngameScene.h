// The in-game scene: camera, background, object holders, the level controller and its markers.
#pragma once

#include <string>

namespace eng
{
class Scene;
}

namespace game
{

void BuildIngameScene(eng::Scene& scene);

} // namespace game
