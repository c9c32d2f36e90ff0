#include "screens/StoreButton.h"

#include "screens/TextPopupPage.h"
#include "services/StorePage.h"

namespace game
{

bool OpenStorePageOrSaySo()
{
    if (StorePage::Open())
        return true;
    TextPopupPage::Show(kStoreNotAvailable, false);
    return false;
}

} // namespace game
