// What the home, in-game and level-list scenes do when they start: put the right pages up and
// fade in from black. HomeManager also takes the player home from anywhere.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

#include <string>

namespace game
{

// The home scene's start: the home page, the fade in, the day's reward when it is due, then
// (once the reward page has closed) the news of what has opened.
class HomeManager : public eng::Component
{
  public:
    // Hides and disables every page and fades to the home scene.
    static void LoadScene();

  protected:
    void Start() override;
    void Update() override;

  private:
    eng::Co Announce();
    std::string m_day; // the date the reward was last looked at
    float m_dayCheck = 0;
};

// The in-game scene clears the pages of the scene before; the level brings up its own.
class IngameSceneStart : public eng::Component
{
  protected:
    void Awake() override;
    void Start() override;
};

class SelectLevelManager : public eng::Component
{
  public:
    // Fades to the level-list scene.
    static void LoadScene();

  protected:
    void Start() override;
};

} // namespace game
