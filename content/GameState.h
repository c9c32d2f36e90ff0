// The game's fields of the automation `state` line.
#pragma once

namespace game
{

void RegisterGameState();

} // namespace game
