/*
 * Shows a block's progress on a meter, a count text and a gift icon, at once or as an animated
 * fill. Both ways take their figures from GameLoader's catalogue and change nothing without it.
 * The animated way is a coroutine that raises the meter first and updates the count and gift
 * afterwards.
 */
#include "screens/BlockProgressInfo.h"

#include "framework/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/LevelCatalogue.h"
#include "screens/GameLoader.h"

namespace game
{

void BlockProgressInfo::SetBlockID(int block, bool special)
{
    const LevelCatalogue* cat = GameLoader::Catalogue();
    if (!cat)
        return;
    if (eng::GameObject* g = m_parts.giftIcon.Get())
        g->SetActive(!cat->IsBlockFinished(block, special));
    if (eng::UiImage* m = m_parts.meter.Get())
        m->SetFillAmount(cat->GetBlockProgressPercentage(block, special));
    if (eng::Text* t = m_parts.progressText.Get())
        t->SetText(cat->GetBlockProgressString(block, special).value_or(""));
}

void BlockProgressInfo::SetBlockIDIngame(int block, bool special)
{
    if (!GameLoader::Catalogue())
        return;
    m_isFillFinished = false;
    // A fill still running would move the same meter and could set the flag too early.
    StopAllCoroutines();
    StartCoroutine(Fill(block, special));
}

eng::Co BlockProgressInfo::Fill(int block, bool special)
{
    co_await eng::Seconds(0.5f);
    const LevelCatalogue* cat = GameLoader::Catalogue();
    if (!cat)
    {
        m_isFillFinished = true;
        co_return;
    }
    const float target = cat->GetBlockProgressPercentage(block, special);
    fw::SoundPlayer::Play("BonusGain", 1);
    eng::UiImage* meter = m_parts.meter.Get();
    // The meter only rises here: from 0.2 to 0.55 takes about one second. Its ref is read again
    // after each frame, as the image may be gone by then.
    while (meter && meter->fillAmount() < target)
    {
        meter->SetFillAmount(meter->fillAmount() + kFillSpeed * eng::Time::deltaTime());
        co_await eng::NextFrame();
        meter = m_parts.meter.Get();
    }
    // The catalogue is asked for again because frames have passed since the first look.
    if ((cat = GameLoader::Catalogue()))
    {
        if (meter)
            meter->SetFillAmount(cat->GetBlockProgressPercentage(block, special));
        if (eng::Text* t = m_parts.progressText.Get())
            t->SetText(cat->GetBlockProgressString(block, special).value_or(""));
        if (eng::GameObject* g = m_parts.giftIcon.Get())
            g->SetActive(!cat->IsBlockFinished(block, special));
    }
    co_await eng::Seconds(0.5f);
    m_isFillFinished = true;
}

} // namespace game
