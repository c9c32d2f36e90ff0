/*
 * Offers free hints one at a time and adds each to the store when the player collects it.
 * OfferDailyReward and FreeHint both go through Offer, which opens the page or queues the reward
 * behind an uncollected one. A click on the collect button pays out, then CloseSoon waits briefly
 * and either shows the next queued reward or closes the page. On an open page m_collected is false
 * while the reward waits for its click and true once it has been paid.
 */
#include "screens/DailyRewardPage.h"

#include "framework/GameContext.h"
#include "framework/SoundPlayer.h"
#include "framework/UiBurst.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/GameClock.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"

namespace game
{

void DailyRewardPage::Awake()
{
    fw::Game::Current().Put(this);
    Page::Awake();
}

void DailyRewardPage::OnDestroy() { fw::Game::Leave(this); }

bool DailyRewardPage::OfferDailyReward()
{
    const std::string today = GameClock::TodayText();
    // An empty day text stops the offer too: there would be no day to mark as rewarded.
    if (!Find() || today.empty() || StoredCounters::GetDailyRewardedDay() == today)
        return false;
    Find()->Offer({true, today});
    return true;
}

void DailyRewardPage::FreeHint(bool dailyRewarded)
{
    Offer({dailyRewarded, dailyRewarded ? GameClock::TodayText() : std::string()});
}

void DailyRewardPage::Offer(const Reward& reward)
{
    // A second daily offer for the day already on screen is dropped. Other rewards join the queue,
    // so two finished blocks give two hints.
    if (IsEnabled() && !m_collected)
    {
        // Already offering one: the next waits until this one is collected.
        if (!(reward.daily && m_reward.daily && reward.day == m_reward.day))
            m_queued.push_back(reward);
        return;
    }
    // A reward can arrive in the 0.75 seconds after a collect. Without this stop the pending
    // CloseSoon would go on to close the page over it.
    StopCoroutine(m_closing);
    m_reward = reward;
    const bool dailyRewarded = reward.daily;
    // Cleared before Enable(true), because OnEnable decides from this flag whether the collect
    // button shows.
    m_collected = false;
    if (eng::GameObject* t = m_parts.dailyTitleText.Get())
        t->SetActive(dailyRewarded);
    if (eng::GameObject* t = m_parts.blockTitleText.Get())
        t->SetActive(!dailyRewarded);
    Enable(true);
    for (fw::UiBurst* e : {m_parts.effect.Get(), m_parts.addedEffect.Get()})
        if (e)
            e->Stop();
    if (fw::UiBurst* e = m_parts.effect.Get())
        e->Play();
    ShowHintNumber();
    fw::SoundPlayer::Play("FreeHintShow", 1);
}

void DailyRewardPage::OnEnable()
{
    if (eng::GameObject* b = m_parts.collectButton.Get())
        b->SetActive(!m_collected);
    ShowHintNumber();
}

void DailyRewardPage::ShowHintNumber()
{
    if (eng::Text* t = m_parts.hintNumberText.Get())
        t->SetText(std::to_string(ProgressStore::Exists() ? ProgressStore::Get().FreeHints() : 0));
}

void DailyRewardPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    // The m_collected test ignores further clicks while the page is closing; each would otherwise
    // add another hint.
    if (!button || button->gameObject()->name() != "CollectButton" || m_collected)
        return;
    m_collected = true;
    fw::SoundPlayer::Play("GotHint", 1);
    if (eng::GameObject* b = m_parts.collectButton.Get())
        b->SetActive(false);
    ProgressStore::Get().AddFreeHint();
    ShowHintNumber();
    // The hint is kept before the day is marked: a crash between the two writes repeats the
    // offer rather than losing it.
    if (m_reward.daily)
        StoredCounters::SetDailyRewardedDay(m_reward.day);
    if (fw::UiBurst* e = m_parts.addedEffect.Get())
        e->Play();
    m_closing = StartCoroutine(CloseSoon());
}

eng::Co DailyRewardPage::CloseSoon()
{
    co_await eng::Seconds(0.75f);
    if (!m_queued.empty())
    {
        // Copied before the erase, which destroys the queue's front element.
        const Reward next = m_queued.front();
        m_queued.erase(m_queued.begin());
        Offer(next);
        co_return;
    }
    Enable(false);
}

} // namespace game
