// One scene's 2D physics world. (Placeholder until the physics module lands.)
#pragma once

namespace eng {

class PhysicsWorld2D
{
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    void Step(float dt);
};

} // namespace eng
