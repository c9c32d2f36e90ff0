// A burst of sparkles on a page: each child image flies out from the centre along the
// direction it was placed in, pops up and fades, over `duration` seconds of game time. An
// optional glow child named "Rays" turns slowly while the burst is shown. The screen-space
// counterpart of a particle effect, for pages drawn above the world.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng
{
class RectTransform;
class UiImage;
} // namespace eng

namespace fw
{

class UiBurst : public eng::Component
{
  public:
    float duration = 0.9f;
    float spread = 1.6f;  // how far each sparkle flies, times its authored distance
    float raysSpeed = 25; // degrees per second
    bool keepRays = true; // the rays stay after the sparkles have gone

    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Spark
    {
        eng::Ref<eng::RectTransform> rt;
        eng::Ref<eng::UiImage> image;
        eng::Vector2 home;
        float delay = 0;
    };
    std::vector<Spark> m_sparks;
    eng::Ref<eng::RectTransform> m_rays;
    float m_time = 0;
    bool m_playing = false;
};

} // namespace fw
