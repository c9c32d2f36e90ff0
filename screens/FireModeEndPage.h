// The card after an endless run: the run's score and the best, and the way on: "ReplayButton"
// plays again (the next run is already waiting behind the card), "HomeButton" or "BackButton"
// goes home.
#pragma once

#include "platform/core/Object.h"
#include "screens/RunEndCard.h"

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace game
{

class FireModeEndPage : public RunEndCard
{
  public:
    eng::Ref<eng::Text> m_scoreText, m_bestText;
    eng::Ref<eng::GameObject> m_newBestBadge; // shown when the run beat the best before it

    // Shows the card for a run that scored `score`, with the best now `best`; "NEW BEST!" when
    // the run beat the best there was before it.
    void ShowResult(int score, int best, bool newBest);
    int score() const { return m_score; }
    int best() const { return m_best; }

  protected:
    void SetCardShown(bool on) override;
    bool NextRunWaits() const override;

  private:
    int m_score = 0, m_best = 0;
};

} // namespace game
