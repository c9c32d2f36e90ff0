// The level controller's side of LevelCommands: what the screens ask of the level (moving on,
// the ways to play, the hint and the swipe line, the screens it talks to).
#include "gameplay/LevelCommands.h"

#include "gameplay/CuttableObject.h"
#include "gameplay/DrawLine.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelEvents.h"
#include "gameplay/PlayState.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"

namespace game
{

namespace
{
void Choose(PlayState& play, const LevelId& level)
{
    play.chosen = level;
    if (!level.special)
        if (ProgressStore* p = ProgressStore::Find())
            p->SetCurrentLevel(level.id);
}
} // namespace

LevelCommands* LevelInPlay() { return LevelController::Find(); }

void ChooseLevelToPlay(const LevelId& level) { Choose(PlayState::Get(), level); }

// ---- Moving on ----

void LevelController::PlayLevel(const LevelId& level)
{
    Choose(*m_play, level);
    WakeStep();
    StartStep();
}

void LevelController::Replay()
{
    if (!m_currObj)
        return;
    if (!Rules()->PlaysLevels())
    {
        // A pool object is no level to choose: the mode starts over in place.
        WakeStep();
        StartStep();
        return;
    }
    LevelId again;
    m_currObj->CopyTo(again);
    PlayLevel(again);
}

void LevelController::GotoMenu()
{
    m_play->hintActive = false;
    m_play->lostInARow = 0;
    if (m_events)
        m_events->OpenLevelList();
}

bool LevelController::IsEndLevel() const
{
    const LevelCatalogue* c = LevelCatalogue::Find();
    if (!m_currObj || !c || m_currObj->special())
        return false;
    return c->IsEndLevel(m_currObj->id());
}

void LevelController::Next()
{
    if (!m_currObj)
        return;
    if (m_winSettling)
    {
        m_nextAsked = true; // the win's flow moves on once it has opened what it opens
        return;
    }
    const NextLevelChoice next = Rules()->Next(*m_currObj, *m_play);
    if (next.toLevelList)
        GotoMenu();
    else
        PlayLevel(next.level);
}

// ---- The ways to play ----

void LevelController::StartLevelMode()
{
    m_play->mode = PlayMode::ClassicMode;
    GameModeChanged();
}

void LevelController::StartFireMode()
{
    // The level being played is the one the level run comes back to.
    if (m_play->mode == PlayMode::ClassicMode && m_currObj)
        m_currObj->CopyTo(m_play->chosen);
    m_play->mode = PlayMode::FireMode;
    GameModeChanged();
}

// ---- The swipe line and the screens ----

void LevelController::SetEvents(LevelEvents* events)
{
    m_events = events;
    if (m_drawLine)
        m_drawLine->SetEvents(events);
}

void LevelController::ResetDrawLine()
{
    if (m_drawLine)
        m_drawLine->Reactive(true);
}

void LevelController::ReleaseEvents(const LevelEvents& events)
{
    if (m_events == &events)
        SetEvents(nullptr);
}

} // namespace game
