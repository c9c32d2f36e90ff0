// The hint's guide line: a stretchable bar drawn between two markers (the perfect-cut points of
// the level object), and that line pushed far out beyond both markers for snapping the swipe.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>

namespace eng
{
class SpriteRenderer;
class Transform;
} // namespace eng

namespace game
{

class HintLine : public eng::Component
{
  public:
    // The authored part: the bar, drawn sliced; best on a child object, since its object is
    // what shows and hides.
    struct Parts
    {
        eng::SpriteRenderer* bar = nullptr;
    };
    void Assemble(const Parts& parts);
    // The bar (null without one).
    const eng::SpriteRenderer* bar() const;

    // Follows these markers from now on; the bar hides and comes back at the next frame's pass.
    void SetMarkers(eng::Transform* beginPoint, eng::Transform* endPoint);
    bool IsActivated() const;

    // begin + (begin - end) * 10 and end + (end - begin) * 10; zero without both markers.
    eng::Vector3 GetBeginPos() const;
    eng::Vector3 GetEndPos() const;
    // (0, 0, a): the angle from the higher marker to the lower one against the down direction.
    eng::Vector3 GetLineRot() const;

  protected:
    void LateUpdate() override;

  private:
    void ShowBar(bool on);

    eng::Ref<eng::Transform> m_beginPoint;
    eng::Ref<eng::Transform> m_endPoint;
    eng::Ref<eng::SpriteRenderer> m_bar;

    uint64_t m_hiddenInFrame = UINT64_MAX;
};

} // namespace game
