// Which buttons a finger could press right now, as the automation sees them: a button counts
// when it is active and interactable and a touch at its centre, picked the way real touches
// are, lands on it. Buttons of enabled pages come first, topmost page first, then the scenes'
// own buttons.
#pragma once

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace eng
{
class Button;
}

namespace game
{

// The names of the buttons a touch can press now, in the order above (no duplicates).
std::vector<std::string> PressableButtonNames();
// The first button of that name in the order above that a touch at its centre would press,
// with that centre in screen pixels (bottom-left origin); null when there is none.
eng::Button* FindPressableButton(const std::string& name, eng::Vector2& screenCentre);

} // namespace game
