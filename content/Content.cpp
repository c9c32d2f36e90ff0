#include "content/Content.h"

#include "content/AdVideoPage.h"
#include "content/Art.h"
#include "content/CatalogueSetup.h"
#include "content/DemoScene.h"
#include "content/GameState.h"
#include "content/IngameScene.h"
#include "content/StartScenes.h"
#include "platform/core/Scene.h"
#include "platform/ui/RichText.h"

namespace game
{

bool RegisterContent(std::string& error)
{
    auto& sm = eng::SceneManager::Get();
    sm.Register("DemoScene", BuildDemoScene);
    sm.Register(kLogoScene, BuildLogoScene);
    sm.Register(kLogoFadeScene, BuildLogoFadeScene);
    sm.Register("LoadingScene", BuildLoadingScene);
    sm.Register("HomeScene", BuildHomeScene);
    sm.Register("IngameScene", BuildIngameScene);
    sm.Register("SelectLevelScene", BuildSelectLevelScene);
    RegisterGameState();
    InstallAdVideoPage();
    // The inline icons of texts: <sprite=0> star, <sprite=1> crown, <sprite=2> done.
    eng::RichText::SetIconSheet({art::Icon("star", 1), art::Icon("crown", 1), art::Icon("check", 1)});
    SetSortingLayers();
    // A broken catalogue stops the game before it opens, with the reason.
    return EnsureCatalogue(error) != nullptr;
}

std::string StartSceneName() { return kLogoScene; }

} // namespace game
