// The card after a daily run: the run's stars, the player's best of the day, the day's rank
// (asked of the day's leaderboard as the card opens), a badge when the run completed the day's
// challenge, and the way on: "ReplayButton" plays again (the next run already waits behind the
// card; it may raise the day's best but counts nothing), "HomeButton" or "BackButton" goes home.
#pragma once

#include "gameplay/DailyRun.h"
#include "platform/core/Object.h"
#include "screens/RunEndCard.h"

#include <utility>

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
    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::Text> starsText, bestText, rankText, streakText;
        eng::Ref<eng::GameObject> countedBadge; // shown when the run counted the day's challenge
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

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

    Parts m_parts;
};

} // namespace game
