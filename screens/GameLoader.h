// The loader of each gameplay scene: the progress store (which reads the save file), the day
// count, then the library's long-lived services with the UI root, then the catalogue's check
// for blocks that have become open. Build its object inactive, set the fields, then activate
// it: it does its work when it wakes, before the rest of the scene starts.
#pragma once

#include "framework/GameContext.h"
#include "framework/GameLoaderBase.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace eng
{
class AsyncOperation;
}

namespace game
{

class LevelCatalogue;

class GameLoader : public fw::GameLoaderBase
{
  public:
    static GameLoader* Find() { return fw::Game::FindCurrent<GameLoader>(); }
    // The catalogue this scene plays from (given before the loader wakes).
    void SetCatalogue(LevelCatalogue* catalogue) { m_catalogue = catalogue; }

    // The running scene's catalogue: null while no loader or no catalogue exists.
    static LevelCatalogue* Catalogue() { return Find() ? Find()->m_catalogue.Get() : nullptr; }

  protected:
    void Awake() override;
    void OnDestroy() override;

    void EnsureRemoteConfig() override;
    void EnsureCrossPromotion() override;
    bool UiRootExists() const override;
    void EnsureRewardedVideo() override;

  private:
    eng::Ref<LevelCatalogue> m_catalogue;
};

// The loading scene: loads the next scene in the background and lets it in once it is nearly
// ready. A first launch (the first level not won yet) goes into the in-game scene whatever
// m_nextScene says.
class LoadingLoader : public eng::Component
{
  public:
    // The scene this launch goes to.
    std::string ChooseNextScene() const;
    // The next scene comes in once its load reaches 0.85 (a held load stops at 0.9).
    static bool ReadyToActivate(float progress) { return progress >= 0.85f; }

  protected:
    void Start() override;
    void Update() override;

  private:
    std::string m_nextScene = "HomeScene";
    std::shared_ptr<eng::AsyncOperation> m_sceneLoad;
};

} // namespace game
