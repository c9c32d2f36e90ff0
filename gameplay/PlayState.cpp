/*
 * Holds the single play state, built on the first Current() call.
 */
#include "gameplay/PlayState.h"

namespace game
{

PlayState& PlayState::Current()
{
    static PlayState state;
    return state;
}

} // namespace game
