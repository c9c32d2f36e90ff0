#include "screens/GameLoader.h"

#include "platform/core/Scene.h"
#include "progress/TOVResourceManager.h"
#include "progress/UserData.h"
#include "progress/UserStorage.h"
#include "screens/PageHandler.h"
#include "services/RewardedVideoStandIn.h"

namespace game
{

void GameLoader::Awake()
{
    Step("progress store", [] { UserStorage::Get(); });
    I = this;
    Step("day count", [] { UserData::CountDay(); });
    RunBaseSteps();
    Step("unlocks",
         [this]
         {
             if (TOVResourceManager* rm = m_resourceManager.Get())
                 rm->CheckUnlocks();
         });
}

void GameLoader::OnDestroy()
{
    if (I == this)
        I = nullptr;
    fw::GameLoaderBase::OnDestroy();
}

bool GameLoader::UiRootExists() const { return PageHandler::I != nullptr; }

void GameLoader::EnsureRewardedVideo() { RewardedVideoStandIn::Initialize(); }

std::string LoadingLoader::ChooseNextScene() const
{
    if (m_nextScene.empty() || !UserStorage::Get().IsFirstLevelFinished())
        return "IngameScene";
    return m_nextScene;
}

void LoadingLoader::Start()
{
    m_async = eng::SceneManager::Get().LoadSceneAsync(ChooseNextScene(), eng::LoadSceneMode::Single);
    if (m_async)
        m_async->allowSceneActivation = false;
}

void LoadingLoader::Update()
{
    if (m_async && !m_async->allowSceneActivation && m_async->progress() >= 0.85f)
    {
        m_async->allowSceneActivation = true;
        IsGameLoaded = true;
    }
}

} // namespace game
