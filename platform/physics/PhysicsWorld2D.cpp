#include "platform/physics/PhysicsWorld2D.h"

namespace eng {
PhysicsWorld2D::PhysicsWorld2D() = default;
PhysicsWorld2D::~PhysicsWorld2D() = default;
void PhysicsWorld2D::Step(float) {}
} // namespace eng
