/*
 * Chooses the hint button's face from the number of free hints, read from the progress store
 * whenever the component is enabled. A count that changes while the button is up needs a call to
 * Show.
 */
#include "gameplay/HintButtonIcon.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"

#include <string>

namespace game
{

void HintButtonIcon::Assemble(const Parts& parts)
{
    m_videoIcon = parts.videoIcon;
    m_numberIcon = parts.numberIcon;
    m_numberText = parts.numberText;
}

bool HintButtonIcon::ShowsBadge() const { return m_numberIcon && m_numberIcon->activeSelf(); }

std::string HintButtonIcon::badgeText() const { return m_numberText ? m_numberText->text() : ""; }

void HintButtonIcon::OnEnable()
{
    const ProgressStore* store = ProgressStore::Find();
    // Without a store the count is 0, which selects the video icon.
    Show(store ? store->FreeHints() : 0);
}

void HintButtonIcon::Show(int freeHints)
{
    if (m_numberText)
        m_numberText->SetText(std::to_string(freeHints));
    if (m_videoIcon)
        m_videoIcon->SetActive(freeHints <= 0);
    if (m_numberIcon)
        m_numberIcon->SetActive(freeHints > 0);
}

} // namespace game
