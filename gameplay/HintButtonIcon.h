// The hint button's face: the number of free hints on a badge while the player holds any, the
// video icon when a hint would cost a video. Updated each time the button is shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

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

    // The authored parts: the video icon, and the badge with the number of free hints.
    struct Parts
    {
        eng::GameObject* videoIcon = nullptr;
        eng::GameObject* numberIcon = nullptr;
        eng::Text* numberText = nullptr;
    };
    void Assemble(const Parts& parts);

    // Shows the badge with `freeHints`, or the video icon when there are none.
    void Show(int freeHints);
    // The badge shows (rather than the video icon), and what it reads ("" without one).
    bool ShowsBadge() const;
    std::string badgeText() const;

  protected:
    void OnEnable() override;

  private:
    eng::Ref<eng::GameObject> m_videoIcon;
    eng::Ref<eng::GameObject> m_numberIcon;
    eng::Ref<eng::Text> m_numberText;
};

} // namespace game
