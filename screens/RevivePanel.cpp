/*
 * Runs a countdown during which the player can revive by watching a video. Open resets the clock
 * and enables the page, Update drains the ring and the number until time is up, and the two click
 * handlers end it earlier. All of them share m_timer, which counts up in seconds.
 */
#include "screens/RevivePanel.h"

#include "gameplay/LevelCommands.h"
#include "gameplay/PlayState.h"
#include "gameplay/RewardedVideoFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game
{

void RevivePanel::Open()
{
    OnEnable(); // also when it is still fading out from the last time
    Enable(true);
}

void RevivePanel::OnEnable()
{
    // Starts below zero, and Update clamps that to no progress, so the ring stays full for the
    // first tenth of a second.
    m_timer = -0.1f;
    if (eng::UiImage* ring = m_parts.circleMeter.Get())
        ring->SetFillAmount(1);
    if (eng::Text* t = m_parts.countText.Get())
        t->SetText(std::to_string(static_cast<int>(SHOW_SECONDS)));
}

void RevivePanel::Update()
{
    Page::Update();
    if (!IsEnabled())
        return; // fading out
    const float p = std::clamp(m_timer / SHOW_SECONDS, 0.0f, 1.0f);
    if (eng::UiImage* ring = m_parts.circleMeter.Get())
        ring->SetFillAmount(1 - p);
    // Rounded up, so 3.2 seconds left reads 4 and 0 appears only at the very end.
    if (eng::Text* t = m_parts.countText.Get())
        t->SetText(std::to_string(static_cast<int>(std::ceil(SHOW_SECONDS * (1 - p)))));
    if (p >= 1 - std::numeric_limits<float>::epsilon())
    {
        Enable(false);
        return;
    }
    m_timer += eng::Time::deltaTime();
}

void RevivePanel::OnExitClicked()
{
    // Early presses are ignored until EXIT_AFTER seconds have passed, so a stray tap does not
    // throw the offer away.
    if (m_timer > EXIT_AFTER)
        Enable(false);
}

void RevivePanel::OnReviveClicked()
{
    fw::GameManager* videos = fw::GameManager::Find();
    if (videos && videos->ShowVideoAds(RewardedVideoFlow::REVIVE, -1))
    {
        PlayState::Get().fire.ReviveStarted();
        if (LevelCommands* level = LevelInPlay())
            level->ResetDrawLine();
    }
    // The panel closes whether or not a video could be shown.
    Enable(false);
}

void RevivePanel::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button || !IsEnabled())
        return;
    // The backdrop is a button: a press beside the revive button lands on it.
    const std::string& name = button->gameObject()->name();
    if (name == kReviveButton)
        OnReviveClicked();
    else if (name == "DarkPanel" || name == "ExitButton")
        OnExitClicked();
}

} // namespace game
