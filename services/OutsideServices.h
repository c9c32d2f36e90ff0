// The state of the game's outside services (remote configuration, games service,
// cross-promotion) for the automation report; the game loader starts them.
#pragma once

#include <nlohmann/json.hpp>

namespace game
{

// {"remoteConfig": {...}, ...} as the `state` command prints it.
nlohmann::json ServicesState();

} // namespace game
