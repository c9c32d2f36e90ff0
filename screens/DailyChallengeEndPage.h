// The card after a daily run: the run's stars, the player's best of the day, the day's rank
// (asked of the day's leaderboard as the card opens), a badge when the run completed the day's
// challenge, and the way on: "ReplayButton" plays again (the next run already waits behind the
// card; it may raise the day's best but counts nothing), "HomeButton" or "BackButton" goes home.
#pragma once

#include "gameplay/DailyRun.h"
#include "platform/core/Object.h"
#include "screens/RunEndCard.h"

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace game
{

class DailyChallengeEndPage : public RunEndCard
{
  public:
    eng::Ref<eng::Text> m_starsText, m_bestText, m_rankText, m_streakText;
    eng::Ref<eng::GameObject> m_countedBadge; // shown when the run counted the day's challenge

    void ShowResult(const DailyRunResult& result);
    const DailyRunResult& result() const { return m_result; }
    // The day's rank as the board gave it, 0 while unknown.
    int rank() const { return m_rank; }

  protected:
    void SetCardShown(bool on) override;
    bool NextRunWaits() const override;

  private:
    void AskRank();
    DailyRunResult m_result;
    int m_rank = 0;
    int m_asked = 0; // the card's opening the rank answers (a late answer for an older card is dropped)
};

} // namespace game
