// A level object template: builds a fresh copy of a level's object under a parent. The
// catalogue hands them out; the content layer, which knows the level data, makes them.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng
{
class GameObject;
class Transform;
} // namespace eng

namespace game
{

struct LevelTemplate
{
    std::string name;
    std::function<eng::GameObject*(eng::Transform* parent)> build;
};
using LevelTemplatePtr = std::shared_ptr<const LevelTemplate>;

} // namespace game
