// A frame-by-frame sprite animation: shows the sprites of a list in turn, a fixed time each,
// from the first one every time the object is shown; loops, or hides the object at the end.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace eng
{
class SpriteRenderer;
}

namespace fw
{

class SpriteAnimation : public AuthoredComponent
{
  public:
    eng::Ref<eng::SpriteRenderer> m_spriteRender;
    float m_timer = 0.1f; // seconds per frame
    bool m_loop = false;
    std::vector<eng::SpritePtr> m_list;
    float m_time = 0; // time left on the current frame
    int m_currentFrame = 0;

    // Finds the sprite renderer on the same object.
    bool OnValidate() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void ShowFrame();
};

} // namespace fw
