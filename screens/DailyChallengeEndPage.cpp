/*
 * Fills and opens the card that follows a daily run, then looks up the player's rank for that
 * run's date. ShowResult stores the result and writes the texts it can write at once; AskRank
 * sends a leaderboard request whose callback fills in the rank later. The counter m_asked ties
 * each answer to the opening that asked for it.
 */
#include "screens/DailyChallengeEndPage.h"

#include "framework/LocalizedText.h"
#include "gameplay/DailyTexts.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/DailyChallenge.h"
#include "services/GamesService.h"

namespace game
{

void DailyChallengeEndPage::ShowResult(const DailyRunResult& result)
{
    m_result = result;
    m_rank = 0;
    fw::SetVerbatim(m_parts.starsText.Get(), std::to_string(result.stars));
    fw::SetLocalized(m_parts.bestText.Get(), DailyTexts::kBestToday, {std::to_string(result.best)});
    // Stands until the board answers; AskRank's callback then replaces it with the rank or the
    // unknown text.
    fw::SetLocalized(m_parts.rankText.Get(), DailyTexts::kRankWaiting);
    if (result.streak > 0)
        fw::SetLocalizedPlural(m_parts.streakText.Get(), DailyTexts::kStreak, result.streak);
    else
        fw::SetVerbatim(m_parts.streakText.Get(), "");
    if (eng::GameObject* badge = m_parts.countedBadge.Get())
        badge->SetActive(result.counted);
    Enable(true);
    AskRank();
}

void DailyChallengeEndPage::AskRank()
{
    // Two openings take the numbers 1 and 2; an answer that captured 1 then no longer matches
    // m_asked and can't overwrite the newer card's rank.
    const int asked = ++m_asked;
    // The callback holds a Ref rather than a bare this and tests it first, since the answer may
    // come after the page is gone.
    eng::Ref<DailyChallengeEndPage> self(this);
    GamesService::Get().LoadBoard(DailyChallenge::BoardName(m_result.date),
                                  [self, asked](bool ok, const eng::LeaderboardView& view, const std::string&)
                                  {
                                      if (!self || self->m_asked != asked)
                                          return;
                                      // A failed load and a board without the player both give 0,
                                      // which rank() reports as unknown.
                                      self->m_rank = ok && view.me ? view.me->rank : 0;
                                      if (self->m_rank > 0)
                                          fw::SetLocalized(self->m_parts.rankText.Get(), DailyTexts::kRank,
                                                           {std::to_string(self->m_rank)});
                                      else
                                          fw::SetLocalized(self->m_parts.rankText.Get(), DailyTexts::kRankUnknown);
                                  });
}

void DailyChallengeEndPage::SetCardShown(bool on) { PlayState::Get().daily.endCardShown = on; }

bool DailyChallengeEndPage::NextRunWaits() const { return PlayState::Get().daily.phase == DailyPhase::Waiting; }

} // namespace game
