#include "content/Content.h"

#include "content/DemoScene.h"
#include "content/GameState.h"
#include "content/IngameScene.h"
#include "content/StoreSeams.h"
#include "platform/core/Scene.h"

bool RegisterContent(std::string& error)
{
    auto& sm = eng::SceneManager::Get();
    sm.Register("DemoScene", BuildDemoScene);
    sm.Register("IngameScene", BuildIngameScene);
    RegisterGameState();
    return StartGameLoader(error);
}

std::string StartSceneName() { return "IngameScene"; }
