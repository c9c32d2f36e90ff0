// The player's star and crown totals, written into its texts each time it is shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <utility>

namespace eng
{
class Text;
}

namespace game
{

class StarCrownCount : public eng::Component
{
  public:
    // What content builds for it to fill.
    struct Parts
    {
        eng::Ref<eng::Text> starText, crownText;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }

    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }

  private:
    Parts m_parts;
};

} // namespace game
