/*
 * Explains in a popup what the endless mode still asks for. ShowFireModeUnlock takes the unlock
 * condition from the running scene's catalogue, fills the texts and the star and crown bars, and
 * opens the page. Each bar shows or hides itself as it is set, so PlaceSliders has to run after
 * both: it arranges them by which are active.
 */
#include "screens/FireModeLockPage.h"

#include "framework/GameContext.h"
#include "framework/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/LevelCatalogue.h"
#include "screens/GameLoader.h"

namespace game
{

void UnlockProgressBar::Set(const std::string& text, float share)
{
    gameObject()->SetActive(share >= 0);
    if (eng::Text* t = m_parts.statusText.Get())
        fw::SetVerbatim(t, text);
    // A share of 0 keeps the bar visible with an empty meter; a negative one hides it, and the
    // fill is held at 0.
    if (eng::UiImage* m = m_parts.meter.Get())
        m->SetFillAmount(share < 0 ? 0 : share);
}

void FireModeLockPage::Awake()
{
    fw::Game::Current().Put(this);
    Page::Awake();
}

void FireModeLockPage::OnDestroy() { fw::Game::Leave(this); }

void FireModeLockPage::ShowFireModeUnlock()
{
    const LevelCatalogue* cat = GameLoader::Catalogue();
    // Returns before touching the page, so a caller can tell from IsEnabled whether the popup
    // opened.
    if (!cat || cat->CanUnlockFireMode())
        return;
    const LevelBlockUnlock& c = cat->Lists().fireModeCondition;
    if (eng::Text* t = m_parts.titleText.Get())
        fw::SetLocalized(t, "FIRE_LOCKED");
    if (eng::Text* t = m_parts.descText.Get())
        fw::SetVerbatim(t, c.GetDesc().value_or(""));
    if (UnlockProgressBar* b = m_parts.starBar.Get())
        b->Set(c.GetStarRemainingText().value_or(""), c.GetStarPercentage());
    if (UnlockProgressBar* b = m_parts.crownBar.Get())
        b->Set(c.GetCrownRemainingText().value_or(""), c.GetCrownPercentage());
    PlaceSliders();
    Enable(true);
    if (eng::Text* t = m_parts.okText.Get())
        fw::SetLocalized(t, "FIRE_OK");
    // With the retry button hidden below, the OK button moves to x = 0 and keeps its height.
    if (eng::RectTransform* ok = m_parts.okButton.Get())
        ok->SetAnchoredPosition({0, ok->anchoredPosition().y});
    if (eng::RectTransform* retry = m_parts.retryButton.Get())
        retry->gameObject()->SetActive(false);
}

void FireModeLockPage::PlaceSliders()
{
    UnlockProgressBar* a = m_parts.starBar.Get();
    UnlockProgressBar* b = m_parts.crownBar.Get();
    auto* ra = a ? a->GetComponent<eng::RectTransform>() : nullptr;
    auto* rb = b ? b->GetComponent<eng::RectTransform>() : nullptr;
    if (!ra || !rb)
        return;
    // Recorded once, before the first move. Bars laid out at y 60 and 20 both go to 40 when one is
    // hidden; reading the positions again after that would give 40 twice, and the layout for two
    // bars would be lost.
    if (!m_sliderPositionsKnown)
    {
        m_slider1OriginalPos = ra->anchoredPosition();
        m_slider2OriginalPos = rb->anchoredPosition();
        m_sliderPositionsKnown = true;
    }
    const eng::Vector2 middle = (m_slider1OriginalPos + m_slider2OriginalPos) * 0.5f;
    const bool both = a->gameObject()->activeSelf() && b->gameObject()->activeSelf();
    ra->SetAnchoredPosition(both ? m_slider1OriginalPos : middle);
    rb->SetAnchoredPosition(both ? m_slider2OriginalPos : middle);
}

void FireModeLockPage::OnButtonClicked(eng::Button* button)
{
    Page::OnButtonClicked(button);
    if (button && (button->gameObject()->name() == "OkButton" || button->gameObject()->name() == "DarkPanel"))
    {
        Enable(false);
        Show(false);
    }
}

} // namespace game
