/*
 * Gives the motions their random direction.
 */
#include "gameplay/ObjectBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game
{

using eng::Time;
using eng::Vector3;

// A draw of exactly 0.5 counts as +1.
float ObjectBehaviour::RandomSign() { return eng::Random::Value() - 0.5f >= 0 ? 1.0f : -1.0f; }

} // namespace game
