#include "gameplay/HintButtonIcon.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"

#include <string>

namespace game
{

void HintButtonIcon::OnEnable()
{
    const ProgressStore* store = ProgressStore::Instance();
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
