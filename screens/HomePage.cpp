#include "screens/HomePage.h"

#include "framework/ScreenFader.h"
#include "gameplay/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "screens/GameLoader.h"
#include "screens/PageHandler.h"

namespace game
{

namespace
{
LevelCatalogue* SceneCatalogue() { return GameLoader::I ? GameLoader::I->m_resourceManager.Get() : nullptr; }
} // namespace

void HomePage::OnEnable() { Refresh(); }

void HomePage::Refresh()
{
    ProgressStore* store = ProgressStore::Instance();
    const bool haveNew = store && store->HaveNew();
    for (auto* icon : {m_newIcon.Get(), m_newIcon2.Get()})
        if (icon)
            icon->SetActive(haveNew);
    const int last = store ? store->GetLastLevel() : 0;
    if (eng::Text* t = m_levelText.Get())
        t->SetText("LEVEL " + std::to_string(last + 1));
    if (eng::Text* t = m_starText.Get())
        t->SetText(std::to_string(store ? store->GetTotalStar() : 0));
    if (eng::Text* t = m_crownText.Get())
        t->SetText(std::to_string(store ? store->GetTotalKing() : 0));
    if (eng::UiImage* img = m_picture.Get())
    {
        const LevelCatalogue* cat = SceneCatalogue();
        const LevelEntry* e = cat ? cat->GetObj(last) : nullptr;
        img->sprite = e && m_levelPicture ? m_levelPicture(*e) : nullptr;
        img->SetEnabled(img->sprite != nullptr);
    }
}

void HomePage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button || button->gameObject()->name() != "PlayLevelButton")
        return;
    const LevelCatalogue* cat = SceneCatalogue();
    if (cat && cat->IsAllLevelsFinished())
    {
        // Every level is won: the level list is where the player picks one to replay.
        LevelController::GotoMenu();
        return;
    }
    const int last = ProgressStore::Get().GetLastLevel();
    PlayState::Current().mode = PlayMode::ClassicMode;
    LevelController::SetOverrideLevel(last / kLevelsPerBlock, last, false);
    if (PageHandler* h = PageHandler::I)
        h->HideAllMenus();
    if (fw::ScreenFader* f = fw::ScreenFader::Instance())
        f->LoadSceneAsync("IngameScene", 1.5f);
}

} // namespace game
