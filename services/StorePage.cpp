/*
 * Looks up the game's store address and passes it to the platform's URL opener, returning false
 * early when it is empty.
 */
#include "services/StorePage.h"

#include "framework/Helpers.h"
#include "platform/core/Log.h"
#include "platform/io/AppServices.h"

namespace game
{

bool StorePage::Open()
{
    const std::string url = fw::Helpers::GetAppLink();
    if (url.empty())
    {
        eng::LogWarning("StorePage: no store page address is set (store_page_url)");
        return false;
    }
    return eng::AppServices::Get().OpenURL(url);
}

} // namespace game
