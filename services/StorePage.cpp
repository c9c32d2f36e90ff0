#include "services/StorePage.h"

#include "platform/core/Log.h"
#include "platform/io/AppServices.h"
#include "platform/io/Settings.h"

namespace game
{

bool StorePage::Open()
{
    const std::string url = eng::Settings::Get().GetString(URL_SETTING);
    if (url.empty())
    {
        eng::LogWarning("StorePage: no store page address is set (store_page_url)");
        return false;
    }
    return eng::AppServices::Get().OpenURL(url);
}

} // namespace game
