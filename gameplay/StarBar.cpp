/*
 * Drives a bar whose fill and three stars follow a percentage. Assemble stores the parts, Layout
 * places the star anchors and puts the stars out, and SetPercentage then sets the fill, lights the
 * stars reached and chimes for new ones. Whether a star is lit is held in the active flag of its
 * pop object, which SetPercentage and LitStars read back. NextStarPopup works apart from the bar
 * and keeps its state in the caller's oldStar.
 */
#include "gameplay/StarBar.h"

#include "framework/ScaleOnEnable.h"
#include "framework/SoundPlayer.h"
#include "framework/TextCatalog.h"
#include "gameplay/LevelController.h"
#include "gameplay/StarPopupCue.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <cmath>

namespace game
{

namespace
{
constexpr float kMarkers[3] = {LevelController::ONE_STAR_MARKER, LevelController::TWO_STAR_MARKER,
                               LevelController::SUPER_MARKER};
constexpr const char* kSounds[3] = {"GotSatr01", "GotSatr02", "GotSatr03"};
} // namespace

// A part may be empty, since the code below checks each one before use. Nothing is placed here;
// that waits for Layout.
void StarBar::Assemble(const Parts& parts)
{
    m_fill = parts.fill;
    m_startMarker = parts.startMarker;
    m_endMarker = parts.endMarker;
    for (int k = 0; k < 3; ++k)
        m_stars[k] = parts.stars[k];
    m_oneStarText = parts.oneStarText;
}

const eng::UiImage* StarBar::fill() const { return m_fill.Get(); }
const eng::RectTransform* StarBar::startMarker() const { return m_startMarker.Get(); }
const eng::RectTransform* StarBar::endMarker() const { return m_endMarker.Get(); }
const eng::RectTransform* StarBar::starAnchor(int i) const
{
    return i >= 0 && i < 3 ? m_stars[static_cast<size_t>(i)].Get() : nullptr;
}
const eng::Text* StarBar::oneStarText() const { return m_oneStarText.Get(); }

void StarBar::OnEnable() { Layout(); }

void StarBar::Layout()
{
    eng::RectTransform* start = m_startMarker.Get();
    eng::RectTransform* end = m_endMarker.Get();
    if (start && end)
    {
        // A marker of 25 would put its star at a + d * 0.5, matching the fill of 2 * 0.25 that
        // SetPercentage gives.
        const eng::Vector2 a = start->anchoredPosition();
        const eng::Vector2 d = end->anchoredPosition() - a;
        // The fill reaches each anchor exactly at its threshold (the bar is full at 50 %).
        for (int k = 0; k < 3; ++k)
            if (eng::RectTransform* star = m_stars[k].Get())
                star->SetAnchoredPosition(a + d * (kMarkers[k] / 50.0f));
    }
    // With the stars out, the next SetPercentage takes each star reached as new and can chime
    // again.
    for (int k = 0; k < 3; ++k)
        if (eng::GameObject* pop = PopInStar(k))
            pop->SetActive(false);
    if (eng::Text* t = m_oneStarText.Get())
        t->SetText(fw::Tr("PERCENT", {std::to_string(static_cast<int>(LevelController::ONE_STAR_MARKER))}));
}

eng::GameObject* StarBar::PopInStar(int i) const
{
    if (i < 0 || i >= 3)
        return nullptr;
    eng::RectTransform* anchor = m_stars[i].Get();
    if (!anchor)
        return nullptr;
    // Passing true includes inactive objects; without it a star put out by Layout could not be
    // found and lit again.
    auto* pop = anchor->gameObject()->GetComponentInChildren<fw::ScaleOnEnable>(true);
    return pop ? pop->gameObject() : nullptr;
}

int StarBar::LitStars() const
{
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (eng::GameObject* pop = PopInStar(i); pop && pop->activeSelf())
            ++n;
    return n;
}

void StarBar::SetPercentage(float fraction, bool noSound)
{
    if (!std::isfinite(fraction))
        fraction = 0;
    const int stars = LevelController::GetStar(fraction * 100);
    // Three stars pin the fill at 1; a fraction of 0.6 would otherwise give 1.2.
    if (eng::UiImage* fill = m_fill.Get())
        fill->SetFillAmount(stars == 3 ? 1.0f : 2 * fraction);
    // Stars lit together (a count shown at once) chime once, with the highest one's sound.
    int chime = -1;
    for (int i = 0; i < 3; ++i)
    {
        eng::GameObject* pop = PopInStar(i);
        if (!pop)
            continue;
        const bool show = i < stars;
        // Read before SetActive changes the flag, so a star already lit stays silent. Going from
        // one star to three leaves chime at 2; a falling count leaves it at -1 and plays nothing.
        if (show && !pop->activeSelf())
            chime = i;
        pop->SetActive(show);
    }
    if (chime >= 0 && !noSound)
        fw::SoundPlayer::Play(kSounds[chime], 1);
}

StarPopupCue NextStarPopup(float fraction, int& oldStar)
{
    if (!std::isfinite(fraction))
        fraction = 0;
    // The level is judged on the unrounded value, while the text is rounded: 24.6 is shown as 25.
    const float pct = fraction * 100;
    StarPopupCue cue;
    const int level = LevelController::GetStar(pct);
    if (level != oldStar && level >= 1)
    {
        // Indexed by level - 1, so this relies on GetStar returning at most 3.
        static constexpr float delays[3] = {-1, 0.1f, 0.25f};
        cue.level = level;
        // Half to even, as the shown shares are rounded.
        cue.text = fw::Tr("PERCENT", {std::to_string(static_cast<int>(std::nearbyint(pct)))});
        cue.delay = delays[level - 1];
    }
    // Stored even when no cue is made, so after a fall to 0 the same star gives a cue again.
    oldStar = level;
    return cue;
}

} // namespace game
