#include "screens/DailyChallengeEndPage.h"

#include "gameplay/DailyTexts.h"
#include "gameplay/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/DailyChallenge.h"
#include "screens/SceneStarts.h"
#include "services/GamesService.h"

namespace game
{

namespace
{
void SetText(const eng::Ref<eng::Text>& t, const std::string& s)
{
    if (t)
        t->SetText(s);
}
} // namespace

void DailyChallengeEndPage::ShowResult(const DailyRunResult& result)
{
    m_result = result;
    m_rank = 0;
    SetText(m_starsText, std::to_string(result.stars));
    SetText(m_bestText, DailyTexts::With(DailyTexts::kBestToday, result.best));
    SetText(m_rankText, DailyTexts::kRankWaiting);
    SetText(m_streakText, result.streak > 0 ? DailyTexts::With(DailyTexts::kStreak, result.streak) : std::string());
    if (eng::GameObject* badge = m_countedBadge.Get())
        badge->SetActive(result.counted);
    Enable(true);
    AskRank();
}

void DailyChallengeEndPage::AskRank()
{
    const int asked = ++m_asked;
    eng::Ref<DailyChallengeEndPage> self(this);
    GamesService::Instance().LoadBoard(DailyChallenge::BoardName(m_result.date),
                                       [self, asked](bool ok, const eng::LeaderboardView& view, const std::string&)
                                       {
                                           if (!self || self->m_asked != asked)
                                               return;
                                           self->m_rank = ok && view.me ? view.me->rank : 0;
                                           SetText(self->m_rankText,
                                                   self->m_rank > 0 ? DailyTexts::With(DailyTexts::kRank, self->m_rank)
                                                                    : std::string(DailyTexts::kRankUnknown));
                                       });
}

void DailyChallengeEndPage::Enable(bool on)
{
    Page::Enable(on);
    PlayState::Current().daily.endCardShown = on;
}

void DailyChallengeEndPage::Back()
{
    Enable(false);
    HomeManager::LoadScene();
}

void DailyChallengeEndPage::OnButtonClicked(eng::Button* button)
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
        if (PlayState::Current().daily.phase != DailyPhase::Waiting)
            LevelController::Replay();
    }
}

} // namespace game
