// The hint button's face: the number of free hints on a badge while the player holds any, the
// video icon when a hint would cost a video. Updated each time the button is shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace game
{

class HintButtonIcon : public eng::Component
{
  public:
    static constexpr const char* kButtonName = "HintButton";
    static constexpr const char* kHolderName = "HintHolder";

    eng::Ref<eng::GameObject> m_videoIcon;
    eng::Ref<eng::GameObject> m_numberIcon;
    eng::Ref<eng::Text> m_numberText;

    // Shows the badge with `freeHints`, or the video icon when there are none.
    void Show(int freeHints);

  protected:
    void OnEnable() override;
};

} // namespace game
