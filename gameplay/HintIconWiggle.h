// The hint button's icon shakes after two lost attempts in a row, to offer help: five swings
// dying away over two seconds in every six, the first a second after the icon shows. A win, or
// leaving the level, ends it.
#pragma once

#include "gameplay/MenuIconBehaviour.h"

namespace game
{

class HintIconWiggle : public MenuIconBehaviour
{
  public:
    static constexpr int kLostToWiggle = 2;

    // Attempts lost in a row (kept on the play state).
    static int GameOverCount();
    static bool Wiggling() { return GameOverCount() >= kLostToWiggle; }

  protected:
    void Update() override;
};

} // namespace game
