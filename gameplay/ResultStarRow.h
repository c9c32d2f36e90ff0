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

    // The authored parts.
    struct Parts
    {
        eng::GameObject* starsHolder = nullptr;
        std::vector<eng::GameObject*> stars; // in order
        eng::GameObject* loseText = nullptr;
    };
    void Assemble(const Parts& parts);

    // The parts as they are now (null when missing).
    const eng::GameObject* starsHolder() const;
    int starCount() const { return static_cast<int>(m_stars.size()); }
    const eng::GameObject* star(int i) const;
    const eng::GameObject* loseText() const;

    // Shows the row with n stars, or the lose text for 0 (or less).
    // Returns the seconds the result should wait while the stars appear.
    float SetStar(int n);

  private:
    eng::Ref<eng::GameObject> m_starsHolder;
    std::vector<eng::Ref<eng::GameObject>> m_stars;
    eng::Ref<eng::GameObject> m_loseText;
};

} // namespace game
