#include "screens/FireModeEndPage.h"

#include "framework/LocalizedText.h"
#include "gameplay/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/SceneStarts.h"

namespace game
{

void FireModeEndPage::ShowResult(int score, int best, bool newBest)
{
    m_score = score;
    m_best = best;
    if (eng::Text* t = m_scoreText.Get())
        t->SetText(std::to_string(score));
    if (eng::Text* t = m_bestText.Get())
        fw::SetLocalized(t, "FIRE_BEST", {std::to_string(best)});
    if (eng::GameObject* badge = m_newBestBadge.Get())
        badge->SetActive(newBest);
    Enable(true);
}

void FireModeEndPage::Enable(bool on)
{
    Page::Enable(on);
    PlayState::Current().fire.endCardShown = on;
}

void FireModeEndPage::Back()
{
    Enable(false);
    HomeManager::LoadScene();
}

void FireModeEndPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "HomeButton" || name == "BackButton")
        Back();
    else if (name == "ReplayButton")
    {
        Enable(false);
        // The next run waits behind the card; one that has already moved on starts over.
        if (PlayState::Current().fire.phase != FirePhase::Waiting)
            LevelController::Replay();
    }
}

} // namespace game
