// The star row of a level's result: one to three stars, or the lose text for none.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng
{
class GameObject;
}

namespace game
{

class ResultStarRow : public eng::Component
{
  public:
    static constexpr float SECONDS_PER_STAR = 0.5f;

    eng::Ref<eng::GameObject> m_starsHolder;
    std::vector<eng::Ref<eng::GameObject>> m_stars; // in order
    eng::Ref<eng::GameObject> m_loseText;

    // Shows the row with n stars, or the lose text for 0 (or less).
    // Returns the seconds the result should wait while the stars appear.
    float SetStar(int n);
};

} // namespace game
