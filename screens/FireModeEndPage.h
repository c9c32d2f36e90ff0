// The card after an endless run: the run's score and the best, and the way on: "ReplayButton"
// plays again (the next run is already waiting behind the card), "HomeButton" or "BackButton"
// goes home.
#pragma once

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

class FireModeEndPage : public RunEndCard
{
  public:
    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::Text> scoreText, bestText;
        eng::Ref<eng::GameObject> newBestBadge; // shown when the run beat the best before it
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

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

    Parts m_parts;
};

} // namespace game
