/*
 * Fills and opens the card shown after an endless run, and ties the RunEndCard base to the fire
 * part of PlayState, where one override records that the card is up and the other looks for a
 * waiting run.
 */
#include "screens/FireModeEndPage.h"

#include "framework/LocalizedText.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game
{

void FireModeEndPage::ShowResult(int score, int best, bool newBest)
{
    m_score = score;
    m_best = best;
    if (eng::Text* t = m_parts.scoreText.Get())
        t->SetText(std::to_string(score));
    if (eng::Text* t = m_parts.bestText.Get())
        fw::SetLocalized(t, "FIRE_BEST", {std::to_string(best)});
    // Set for both outcomes, so a badge from an earlier record run doesn't stay up.
    if (eng::GameObject* badge = m_parts.newBestBadge.Get())
        badge->SetActive(newBest);
    Enable(true);
}

void FireModeEndPage::SetCardShown(bool on) { PlayState::Get().fire.endCardShown = on; }

bool FireModeEndPage::NextRunWaits() const { return PlayState::Get().fire.phase == FirePhase::Waiting; }

} // namespace game
