// The game's page in the store, opened by the home page's "RateButton" and by the rating
// prompt. Its address is the stored setting "store_page_url" (set at deployment, or for one
// run with --set store_page_url=...); the platform decides how to open it.
#pragma once

#include "framework/Helpers.h"

namespace game
{

class StorePage
{
  public:
    static constexpr const char* URL_SETTING = fw::Helpers::kAppLinkKey;

    // False (logged) when no address is set or the platform refuses it.
    static bool Open();
};

} // namespace game
