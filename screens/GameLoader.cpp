/*
 * Prepares what a gameplay scene relies on, and takes the loading scene over to the next one.
 * GameLoader::Awake works in ordered, named steps: the progress store, the day count, the base
 * loader's steps, then the unlock checks, which use the catalogue set beforehand. LoadingLoader
 * works apart from it: Start begins a background load that is held back, and Update releases it.
 */
#include "screens/GameLoader.h"

#include "framework/GameContext.h"
#include "platform/core/Scene.h"
#include "progress/Leaderboards.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"
#include "screens/PageHandler.h"
#include "services/AdsConfig.h"
#include "services/AdsHandler.h"
#include "services/CrossPromotion.h"
#include "services/GamesService.h"
#include "services/RemoteConfigService.h"

namespace game
{

void GameLoader::Awake()
{
    // Registered before the steps run, so that Find() and Catalogue() already work while they do.
    fw::Game::Current().Put(this);
    Step("publisher helper and progress store",
         []
         {
             AdsConfig::Get();
             // The store reports its bests to the games service from its first frame on.
             Leaderboards::SetService(&GamesService::Get());
             (void)ProgressStore::Get();
         });
    Step("day count", [] { StoredCounters::CountDay(); });
    RunBaseSteps();
    Step("unlocks",
         [this]
         {
             if (LevelCatalogue* rm = m_catalogue.Get())
             {
                 rm->CheckUnlocks();
                 rm->OpenEarnedBlock(); // a block whose condition came true since the last win
             }
         });
}

void GameLoader::OnDestroy()
{
    fw::Game::Leave(this);
    fw::GameLoaderBase::OnDestroy();
}

void GameLoader::EnsureRemoteConfig() { RemoteConfigService::CreateIfMissing(); }

void GameLoader::EnsureCrossPromotion() { CrossPromotion::CreateIfMissing(); }

bool GameLoader::UiRootExists() const { return PageHandler::Find() != nullptr; }

void GameLoader::EnsureRewardedVideo() { (void)AdsHandler::Find(); }

std::string LoadingLoader::ChooseNextScene() const
{
    // An empty scene name also leads in-game, without asking the store.
    if (m_nextScene.empty() || !ProgressStore::Get().IsFirstLevelFinished())
        return "IngameScene";
    return m_nextScene;
}

void LoadingLoader::Start()
{
    m_sceneLoad = eng::SceneManager::Get().LoadSceneAsync(ChooseNextScene(), eng::LoadSceneMode::Single);
    // Keeps the loaded scene from taking over until Update allows it.
    if (m_sceneLoad)
        m_sceneLoad->allowSceneActivation = false;
}

void LoadingLoader::Update()
{
    // At 0.84 the scene still waits, at 0.85 it is let in; the flag then makes this test fail, so
    // the release happens once.
    if (m_sceneLoad && !m_sceneLoad->allowSceneActivation && ReadyToActivate(m_sceneLoad->progress()))
        m_sceneLoad->allowSceneActivation = true;
}

} // namespace game
