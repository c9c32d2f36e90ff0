// What the home, in-game and level-list scenes do when they start: put the right pages up and
// fade in from black. HomeManager also takes the player home from anywhere.
#pragma once

#include "platform/core/Component.h"

#include <typeinfo>

namespace game
{

class HomeManager : public eng::Component
{
  public:
    // Hides and disables every page and fades to the home scene.
    static void LoadScene();

  protected:
    void Start() override;
};

// The in-game scene's pages until its own screens take over: the way home.
class IngameSceneStart : public eng::Component
{
  protected:
    void Start() override;
};

class SelectLevelManager : public eng::Component
{
  public:
    // The level list page (authored).
    const std::type_info* m_listPage = nullptr;

    // Fades to the level-list scene.
    static void LoadScene();

  protected:
    void Start() override;
};

} // namespace game
