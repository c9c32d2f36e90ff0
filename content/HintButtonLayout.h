// The hint button as the in-game pages carry it: a bulb on the game's orange button, with a
// badge holding the number of free hints or, when there are none, a small video icon.
#pragma once

namespace eng
{
class Transform;
struct Vector2;
} // namespace eng

namespace game
{

// Builds "HintHolder" with the button "HintButton" under `page`, its centre at `position` from
// the top-right corner, in canvas units.
void BuildHintButton(eng::Transform* page, eng::Vector2 position);

} // namespace game
