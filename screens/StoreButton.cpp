/*
 * Tries the store page first; a failure shows a passing message, not a sticky one.
 */
#include "screens/StoreButton.h"

#include "framework/TextCatalog.h"
#include "screens/TextPopupPage.h"
#include "services/StorePage.h"

namespace game
{

bool OpenStorePageOrSaySo()
{
    if (StorePage::Open())
        return true;
    TextPopupPage::Show(fw::Tr(kStoreNotAvailable), false);
    return false;
}

} // namespace game
