/*
 * Redraws the endless run's display each frame by polling the run in PlayState; the run never
 * calls in here. Assemble supplies the parts, and LateUpdate checks each one for null, so a
 * display with some of them absent still draws the rest. The last restart count and score seen are
 * kept between frames, which is how a change in the run becomes a single replay of an appear
 * effect.
 */
#include "gameplay/FireModeDisplay.h"

#include "framework/SplitText.h"
#include "gameplay/LevelController.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/ProgressStore.h"

#include <algorithm>

namespace game
{

namespace
{
void Show(eng::GameObject* g, bool on)
{
    // Acts only on a change, because LateUpdate asks for the same state frame after frame.
    if (g && g->activeSelf() != on)
        g->SetActive(on);
}

// Hides and shows again: the object's appear effect plays once more.
void Replay(eng::GameObject* g)
{
    if (g && g->activeSelf())
    {
        g->SetActive(false);
        g->SetActive(true);
    }
}

void SetText(eng::Text* t, const std::string& s)
{
    if (t && t->text() != s)
        t->SetText(s);
}
} // namespace

void FireModeDisplay::Assemble(const Parts& parts)
{
    m_holder = parts.holder;
    m_barHolder = parts.barHolder;
    m_meterStrips.assign(parts.meterStrips.begin(), parts.meterStrips.end());
    m_timeText = parts.timeText;
    m_timeOutText = parts.timeOutText;
    m_scoreText = parts.scoreText;
    m_bestScoreText = parts.bestScoreText;
    m_tipText = parts.tipText;
    m_levelProgress = parts.levelProgress;
    m_levelProgressMeter = parts.levelProgressMeter;
    m_currentLevelText = parts.currentLevelText;
    m_nextLevelText = parts.nextLevelText;
}

const eng::Text* FireModeDisplay::scoreText() const { return m_scoreText.Get(); }

bool FireModeDisplay::Retire()
{
    if (!m_holder)
        return false;
    // Disabling comes with the hiding because LateUpdate would otherwise show the holder again on
    // the next frame of a live run.
    SetEnabled(false);
    m_holder->SetActive(false);
    return true;
}

bool FireModeDisplay::Shown() const { return m_holder && m_holder->activeInHierarchy(); }

void FireModeDisplay::LateUpdate()
{
    const PlayState& play = PlayState::Get();
    const FireRun& run = play.fire;
    const bool on = play.mode == PlayMode::FireMode && LevelController::Find() && run.phase != FirePhase::Ended &&
                    !run.endCardShown;
    Show(m_holder.Get(), on);
    if (!on)
    {
        // Forgetting the score makes the first one drawn after the display returns appear without
        // replaying its effect.
        m_seenScore = -1;
        return;
    }
    const TimeBar& bar = run.timeBar;
    const float strips = static_cast<float>(m_meterStrips.size());
    for (size_t i = 0; i < m_meterStrips.size(); ++i)
        if (eng::UiImage* strip = m_meterStrips[i].Get())
        {
            // Each strip covers an equal share of the bar. With 4 strips and a fill of 0.6 the
            // product is 2.4, so the strips get 1, 1, 0.4 and 0.
            strip->SetFillAmount(std::clamp(bar.fill * strips - static_cast<float>(i), 0.0f, 1.0f));
            strip->color = bar.color;
        }
    if (bar.holderRestarts != m_seenRestarts)
    {
        // The first count seen is only recorded, since -1 means there is nothing to compare with.
        // Several restarts between two drawn frames give one replay.
        if (m_seenRestarts >= 0)
            Replay(m_barHolder.Get());
        m_seenRestarts = bar.holderRestarts;
    }
    if (fw::SplitText* time = m_timeText.Get())
        time->SetText(bar.countDown().GetTimeText());
    Show(m_timeOutText.Get(), bar.timeOutShown);

    if (run.GetScore() != m_seenScore)
    {
        SetText(m_scoreText.Get(), std::to_string(run.GetScore()));
        if (m_seenScore >= 0 && m_scoreText)
            Replay(m_scoreText->gameObject());
        m_seenScore = run.GetScore();
    }
    // Before the run's first swipe: the tip and the best. Then the streak, and the progress.
    const bool fresh = run.phase == FirePhase::Waiting && !run.BarStarted() && run.GetScore() == 0 && !run.reviveUsed;
    // The reviveUsed test matters for a run lost at score 0: after a revive the bar waits
    // unstarted again, yet the tip and the best must not come back.
    Show(m_tipText.Get(), fresh);
    const ProgressStore* store = ProgressStore::Find();
    const std::string caption =
        fresh ? FireRun::BestText(store ? store->GetBestFireModeScore() : 0) : FireRun::StreakText(run.streak());
    if (eng::Text* t = m_bestScoreText.Get())
    {
        SetText(t, caption);
        // A streak of 0 gives an empty caption, so after a merely good cut the whole object hides.
        Show(t->gameObject(), !caption.empty());
    }
    Show(m_levelProgress.Get(), !fresh);
    const FireProgress progress = run.Progress();
    if (eng::UiImage* meter = m_levelProgressMeter.Get())
        meter->SetFillAmount(progress.fill);
    SetText(m_currentLevelText.Get(), std::to_string(progress.current));
    SetText(m_nextLevelText.Get(), std::to_string(progress.next));
}

} // namespace game
