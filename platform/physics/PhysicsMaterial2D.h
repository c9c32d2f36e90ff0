// A physics material: friction and bounciness, shared by the colliders that point at it.
#pragma once

#include <memory>
#include <string>

namespace eng
{

struct PhysicsMaterial2D
{
    std::string name;
    float friction = 0.4f;
    float bounciness = 0.0f;

    static std::shared_ptr<PhysicsMaterial2D> Create(std::string name, float friction = 0.4f, float bounciness = 0)
    {
        return std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{std::move(name), friction, bounciness});
    }
};

} // namespace eng
