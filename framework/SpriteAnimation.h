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
    // The sprites it shows in turn, each for secondsPerFrame; loop, or hide the object after
    // the last one. Takes effect from the next time the object is shown.
    void SetFrames(std::vector<eng::SpritePtr> frames, float secondsPerFrame, bool loop);
    // The place in the list of the frame on show.
    int currentFrame() const { return m_currentFrame; }

    // Finds the sprite renderer on the same object.
    bool OnValidate() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void ShowFrame();

    eng::Ref<eng::SpriteRenderer> m_renderer;
    float m_secondsPerFrame = 0.1f;
    bool m_loop = false;
    std::vector<eng::SpritePtr> m_frames;
    float m_timeLeft = 0; // time left on the current frame
    int m_currentFrame = 0;
};

} // namespace fw
