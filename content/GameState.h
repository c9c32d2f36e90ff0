// The game's fields of the automation `state` line.
#pragma once

void RegisterGameState();
