// What one cut made: the sliced object and its two pieces.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng
{
class GameObject;
struct PhysicsMaterial2D;
class PolygonCollider2D;
class Rigidbody2D;
} // namespace eng

namespace game
{

// One object that was cut.
struct SliceInfo
{
    eng::Ref<eng::GameObject> SlicedObject;
    eng::Vector2 SliceEnterWorldPosition;
    eng::Vector2 SliceExitWorldPosition;
    std::vector<eng::Ref<eng::GameObject>> ChildObjects;
};

} // namespace game
