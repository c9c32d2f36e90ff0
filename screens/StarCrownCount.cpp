/*
 * Writes the progress store's two totals as plain numbers. Without a store both texts keep what
 * they held, and either text may be absent.
 */
#include "screens/StarCrownCount.h"

#include "platform/ui/Text.h"
#include "progress/ProgressStore.h"

#include <string>

namespace game
{

void StarCrownCount::Refresh()
{
    const ProgressStore* store = ProgressStore::Find();
    if (!store)
        return;
    if (eng::Text* t = m_parts.starText.Get())
        t->SetText(std::to_string(store->GetTotalStar()));
    if (eng::Text* t = m_parts.crownText.Get())
        t->SetText(std::to_string(store->GetTotalKing()));
}

} // namespace game
