// The game's authored content: registers every scene with the scene manager.
#pragma once

#include <string>

namespace game
{

// Registers every scene of the game (and the demo scene); false with a reason when the game's
// data cannot be used.
bool RegisterContent(std::string& error);
// The scene the game opens with.
std::string StartSceneName();

} // namespace game
