// The game's outside services started by the game loader (remote configuration, the tuning
// values it feeds), and their state for the automation report.
#pragma once

#include <nlohmann/json.hpp>

namespace game
{

// Creates each service that does not exist yet; safe to call at every scene start.
void StartOutsideServices();

// {"remoteConfig": {...}, ...} as the `state` command prints it.
nlohmann::json ServicesState();

} // namespace game
