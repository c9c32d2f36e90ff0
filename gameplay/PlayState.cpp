/*
 * Looks up the PlayState part of the current game context.
 */
#include "gameplay/PlayState.h"

#include "framework/GameContext.h"

namespace game
{

PlayState& PlayState::Get() { return fw::Game::Current().Part<PlayState>(); }

} // namespace game
