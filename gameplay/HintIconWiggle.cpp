/*
 * Lets the inherited icon animation run only while enough attempts in a row have been lost.
 */
#include "gameplay/HintIconWiggle.h"

#include "gameplay/PlayState.h"
#include "platform/core/Transform.h"

namespace game
{

int HintIconWiggle::GameOverCount() { return PlayState::Get().lostInARow; }

void HintIconWiggle::Update()
{
    if (!Wiggling())
    {
        // Set upright on every idle frame, so a wiggle cut off in mid-swing leaves no tilt.
        transform()->SetLocalEulerAngles({0, 0, 0});
        return;
    }
    MenuIconBehaviour::Update();
}

} // namespace game
