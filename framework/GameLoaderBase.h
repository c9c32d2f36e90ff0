// The start of every gameplay scene: its loader makes sure the long-lived services exist, each
// made once per run in a fixed order, so a later scene's loader only finds them. The game's
// loader derives from it, runs its own steps around RunBaseSteps and says how each service of
// the game's layers is made.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace eng
{
class GameObject;
}

namespace fw
{

class GameLoaderBase : public eng::Component
{
  public:
    static GameLoaderBase* Find() { return fw::Game::FindCurrent<GameLoaderBase>(); }

    // What content gives the loader before it wakes.
    struct Parts
    {
        // Builds the UI root (the page handler with every page) from its template.
        std::function<eng::GameObject*()> buildUiRoot;
        // The game's icon for the rating screens.
        eng::SpritePtr gameIcon;
    };
    void SetParts(Parts parts) { m_parts = std::move(parts); }

    // The game's icon for the rating screens; null while no loader exists.
    static eng::SpritePtr GameIcon();

    // Told each step's name and time as it ends (the --verbose start-up log); may be empty.
    // A part of the running game, set as the run starts.
    struct StepTimer
    {
        std::function<void(const std::string&, double)> onStepTimed;
    };

  protected:
    void OnDestroy() override;
    // The library's steps, in their fixed order.
    void RunBaseSteps();
    // Runs one named step and records its time.
    void Step(const char* name, const std::function<void()>& step);

    // The services of the game's layers.
    virtual void EnsureRemoteConfig() {}
    virtual void EnsureCrossPromotion() {}
    virtual bool UiRootExists() const { return false; }
    virtual void EnsureRewardedVideo() {}

  private:
    Parts m_parts;
};

} // namespace fw
