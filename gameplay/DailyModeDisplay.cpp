/*
 * Copies the daily run onto the authored parts once a frame and writes nothing back to the run.
 * LateUpdate first settles whether the holder shows at all, and only then refreshes the texts and
 * the two captions. The helpers compare before they write, so an unchanged part is left alone.
 */
#include "gameplay/DailyModeDisplay.h"

#include "gameplay/LevelController.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game
{

namespace
{
void Show(eng::GameObject* g, bool on)
{
    if (g && g->activeSelf() != on)
        g->SetActive(on);
}

void SetText(eng::Text* t, const std::string& s)
{
    if (t && t->text() != s)
        t->SetText(s);
}
} // namespace

void DailyModeDisplay::Assemble(const Parts& parts)
{
    m_holder = parts.holder;
    m_starText = parts.starText;
    m_timeText = parts.timeText;
    m_tipText = parts.tipText;
    m_timeUpText = parts.timeUpText;
}

const eng::Text* DailyModeDisplay::starText() const { return m_starText.Get(); }
const eng::Text* DailyModeDisplay::timeText() const { return m_timeText.Get(); }
eng::GameObject* DailyModeDisplay::tipText() const { return m_tipText.Get(); }
eng::GameObject* DailyModeDisplay::timeUpText() const { return m_timeUpText.Get(); }

bool DailyModeDisplay::Shown() const { return m_holder && m_holder->activeInHierarchy(); }

void DailyModeDisplay::LateUpdate()
{
    const PlayState& play = PlayState::Get();
    const DailyRun& run = play.daily;
    const bool on = play.mode == PlayMode::DailyChallenge && LevelController::Find() && !run.endCardShown;
    Show(m_holder.Get(), on);
    if (!on)
    {
        // -1 marks the count as unseen, so the next showing writes the number without the pop.
        m_seenStars = -1;
        return;
    }
    SetText(m_timeText.Get(), run.TimeText());
    if (run.stars != m_seenStars)
    {
        SetText(m_starText.Get(), std::to_string(run.stars));
        // Going from 3 seen stars to 5 switches the text's object off and on; from -1 it stays as
        // it is.
        if (eng::GameObject* g = m_starText ? m_starText->gameObject() : nullptr; g && m_seenStars >= 0)
        {
            g->SetActive(false); // the count pops as it grows
            g->SetActive(true);
        }
        m_seenStars = run.stars;
    }
    Show(m_tipText.Get(), run.phase == DailyPhase::Waiting);
    // Ended keeps the caption up until endCardShown hides the whole holder.
    Show(m_timeUpText.Get(), run.phase == DailyPhase::TimeUp || run.phase == DailyPhase::Ended);
}

} // namespace game
