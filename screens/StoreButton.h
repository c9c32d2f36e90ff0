// What a RATE button does: opens the game's page in the store, or, when it cannot be opened
// (no address is set, or the system refuses it), says so in a short message, so that a press
// is never left without an answer the player can see.
#pragma once

namespace game
{

// The key of the message that says the store page cannot open.
inline constexpr const char* kStoreNotAvailable = "STORE_NOT_AVAILABLE";

// True when the store page was opened.
bool OpenStorePageOrSaySo();

} // namespace game
