#include "screens/SceneStarts.h"

#include "framework/ScreenFader.h"
#include "screens/BackToHomePage.h"
#include "screens/HomePage.h"
#include "screens/PageHandler.h"

namespace game
{

namespace
{
void FadeIn()
{
    if (fw::ScreenFader* f = fw::ScreenFader::Instance())
        f->FadeIn(1);
}
} // namespace

void HomeManager::LoadScene()
{
    if (PageHandler* h = PageHandler::I)
        h->HideAllMenus();
    if (fw::ScreenFader* f = fw::ScreenFader::Instance())
        f->LoadSceneAsync("HomeScene", 1.5f);
}

void HomeManager::Start()
{
    if (PageHandler* h = PageHandler::I)
    {
        h->HideAllMenus();
        h->GotoMenu<HomePage>();
    }
    FadeIn();
}

void IngameSceneStart::Start()
{
    if (PageHandler* h = PageHandler::I)
    {
        h->HideAllMenus();
        h->Enable(typeid(BackToHomePage), true);
    }
    FadeIn();
}

void SelectLevelManager::LoadScene()
{
    if (fw::ScreenFader* f = fw::ScreenFader::Instance())
        f->LoadScene("SelectLevelScene", 2);
}

void SelectLevelManager::Start()
{
    if (PageHandler* h = PageHandler::I)
    {
        h->HideAllMenus();
        if (m_listPage)
            h->GotoMenu(*m_listPage);
    }
    FadeIn();
}

} // namespace game
