// The player's star and crown totals, written into its texts each time it is shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng
{
class Text;
}

namespace game
{

class StarCrownCount : public eng::Component
{
  public:
    eng::Ref<eng::Text> m_starText, m_kingText;

    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }
};

} // namespace game
