/*
 * Decides when the rating prompt appears and remembers that it did. Each ShowRatePopup call counts
 * as a request through Enable(true); at the first threshold the like bar shows, and at the second,
 * counted anew, the rating bar. The counts belong to the running game, while the two shown flags
 * are also written to the settings and read back in Awake. Showing a bar stops game time, and
 * closing or destroying the page starts it again.
 */
#include "screens/RatePromptPage.h"

#include "framework/GameContext.h"
#include "framework/GameLoaderBase.h"
#include "framework/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/StoreButton.h"
#include "services/AdsConfig.h"

#include <algorithm>

namespace game
{

namespace
{
bool Stored(const char* key) { return eng::Settings::Get().GetInt(key, 0) == 1; }
void Store(const char* key) { eng::Settings::Get().SetInt(key, 1); }

// The prompt's counts for the running game.
struct RateCounts
{
    int requests = 0;         // requests since a bar was last shown, this run
    int ratingPopup = 10;     // requests before the like bar
    int pleaseRatePopup = 10; // further requests before the rating bar
};
RateCounts& Counts() { return fw::Game::Current().Part<RateCounts>(); }
} // namespace

void RatePromptPage::SetAwake()
{
    fw::Game::Current().Put(this);
    RateCounts& counts = Counts();
    counts.requests = 0; // the wins of this run only
    // A threshold below one (a bad remote value) would ask on every win; one is the least.
    counts.ratingPopup = std::max(1, AdsConfig::GetRatingPopUp());
    counts.pleaseRatePopup = std::max(1, AdsConfig::GetPleaseRatePopUp());
    // The callback captures nothing and looks the counts up when it runs, so it does not depend on
    // this page still existing.
    if (AdsConfig* cfg = AdsConfig::Find())
        cfg->onRatingThresholds = [](int rating, int pleaseRate)
        {
            Counts().ratingPopup = std::max(1, rating);
            Counts().pleaseRatePopup = std::max(1, pleaseRate);
        };
}

void RatePromptPage::Awake()
{
    fw::Game::Current().Put(this);
    FadeOnRealClock(); // it stops game time, and must still fade in
    Page::Awake();
    m_likeShown = Stored(LIKE_QUESTION_ASKED);
    m_rateShown = Stored(GAME_RATED);
    for (eng::GameObject* bar : {m_parts.doYouLikeBar.Get(), m_parts.rateBar.Get()})
        if (bar)
            bar->SetActive(false);
}

void RatePromptPage::Start()
{
    if (eng::Text* t = m_parts.rateText.Get())
        fw::SetLocalized(t, "RATE_LIKE");
    const eng::SpritePtr icon = fw::GameLoaderBase::GameIcon();
    for (eng::UiImage* img : {m_parts.gameIcon.Get(), m_parts.gameIconRate.Get()})
        if (img && icon)
            img->sprite = icon;
}

void RatePromptPage::OnDestroy()
{
    fw::Game::Leave(this);
    // Covers a page destroyed while it is up, which would otherwise leave the game frozen.
    if (m_stoppedTime)
        eng::Time::SetTimeScale(1);
}

bool RatePromptPage::ShowRatePopup()
{
    if (!Find())
        return false;
    Find()->Enable(true);
    // Also true when the prompt was already up, since Enable then returns early and leaves it as
    // it is.
    return Find()->IsEnabled();
}

void RatePromptPage::Enable(bool enable)
{
    if (!enable)
    {
        Page::Enable(false);
        // Time is restarted only if this page stopped it, so closing a prompt that was not up
        // leaves the time scale alone.
        if (m_stoppedTime)
            eng::Time::SetTimeScale(1);
        m_stoppedTime = false;
        return;
    }
    if (m_rateShown || IsEnabled())
        return;
    auto show = [](eng::GameObject* on, eng::GameObject* off)
    {
        if (off)
            off->SetActive(false);
        if (on)
            on->SetActive(true);
    };
    RateCounts& counts = Counts();
    // With both thresholds at 10, the tenth request shows the like bar and resets the count, and
    // the tenth after that shows the rating bar. Requests made while a bar is up are turned away
    // above and do not count.
    ++counts.requests;
    if (m_likeShown)
    {
        if (counts.requests < counts.pleaseRatePopup)
            return;
        m_rateShown = true;
        // Stored on showing, not on answering: a player who quits with the bar open is not asked
        // again.
        Store(GAME_RATED);
        show(m_parts.rateBar.Get(), m_parts.doYouLikeBar.Get());
    }
    else
    {
        // The stored flag can be newer than the one read in Awake; this request then just switches
        // to waiting for the rating bar.
        if (Stored(LIKE_QUESTION_ASKED))
        {
            m_likeShown = true;
            return;
        }
        if (counts.requests < counts.ratingPopup)
            return;
        Store(LIKE_QUESTION_ASKED);
        m_likeShown = true;
        counts.requests = 0;
        show(m_parts.doYouLikeBar.Get(), m_parts.rateBar.Get());
    }
    Page::Enable(true);
    eng::Time::SetTimeScale(0);
    m_stoppedTime = true;
}

void RatePromptPage::Close()
{
    Enable(false);
    Show(false);
}

void RatePromptPage::MarkRated()
{
    m_likeShown = m_rateShown = true;
    Store(LIKE_QUESTION_ASKED);
    Store(GAME_RATED);
}

void RatePromptPage::Decline()
{
    Close();
    MarkRated();
}

void RatePromptPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (!button)
        return;
    const std::string& name = button->gameObject()->name();
    if (name == "RateButton")
    {
        Close();
        OpenStorePageOrSaySo();
        // Marks both questions as done, so no later request opens the prompt.
        MarkRated();
    }
    else if (name == "YesButton")
        Close();
    else if (name == "ExitButton")
        Decline();
}

} // namespace game
