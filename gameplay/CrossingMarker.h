#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>

namespace eng
{
class Sprite;
class SpriteRenderer;
} // namespace eng

namespace game
{

// A marker where the swipe crosses the outline.
class CrossingMarker : public fw::AuthoredComponent
{
  public:
    // The authored pictures of a crossing of a good cut and of a bad one.
    struct Parts
    {
        std::shared_ptr<eng::Sprite> rightIcon;
        std::shared_ptr<eng::Sprite> wrongIcon;
    };
    void Assemble(const Parts& parts);

    // Finds the renderer on its own object.
    bool OnValidate() override;
    void SetPoint(eng::Vector3 pos, bool right);
    void ResetPoint();

  private:
    eng::Ref<eng::SpriteRenderer> m_renderer;
    std::shared_ptr<eng::Sprite> m_rightIcon;
    std::shared_ptr<eng::Sprite> m_wrongIcon;
};

} // namespace game
