/*
 * Assembles the whole interface as one object tree. The root gets its canvas on the UI sorting
 * layer and a click sound source, then the pages are built one after another under its transform.
 * The page handler and the back key join once the pages exist, and the finished root goes back to
 * the caller.
 */
#include "content/UiRoot.h"

#include "content/DailyPages.h"
#include "content/FirePages.h"
#include "content/InGamePages.h"
#include "content/LeaderboardLayout.h"
#include "content/PageParts.h"
#include "content/PageTemplates.h"
#include "content/UiBuild.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasScaler.h"
#include "screens/BackKey.h"
#include "screens/PageHandler.h"

namespace game
{

using namespace ui;

eng::GameObject* BuildUiRoot()
{
    // Created inactive and switched on after the last component is added, so nothing below it is
    // active while the tree is half built.
    eng::GameObject* root = eng::GameObject::CreateInactive("UIRoot");
    root->AddComponent<eng::RectTransform>();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetSortingLayerName("UI");
    root->AddComponent<eng::CanvasScaler>();
    auto* click = root->AddComponent<eng::AudioSource>();
    click->SetClip(eng::AudioClip::Load("sounds/click_menu.wav"));
    eng::Transform* t = root->transform();
    BuildHomePage(t);
    BuildLevelListPage(t);
    BuildHudPage(t);
    BuildEndOfLevelPage(t);
    BuildSettingsPage(t);
    BuildFireModeLockPage(t);
    BuildRevivePanel(t);
    BuildFireModeEndPage(t);
    BuildDailyChallengeEndPage(t);
    BuildDailyRewardPage(t);
    BuildRatePromptPage(t);
    BuildRateMenu(t);
    BuildMessageBoxPage(t);
    BuildTextPopupPage(t);
    BuildLeaderboardPage(t);
    root->AddComponent<PageHandler>();
    root->AddComponent<BackKey>();
    root->SetActive(true);
    return root;
}

} // namespace game
