// A label on an interface canvas that follows a point of the world.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng
{
class Canvas;
class GameObject;
class Text;
class Transform;
} // namespace eng

namespace game
{

// Keeps a UI element over a world-space object, and shows it only while that object is active.
class WorldLabel : public eng::Component
{
  public:
    // Keeps `text` over `target` from now on.
    void Follow(eng::Transform* target, eng::Text* text);

  protected:
    void LateUpdate() override;

  private:
    eng::Ref<eng::Transform> m_target;
    eng::Ref<eng::Text> m_text;
};

} // namespace game
