// The store page goes through the platform's open-address seam, and only a web address does.
#include "platform/core/Log.h"
#include "platform/io/AppServices.h"
#include "platform/io/Settings.h"
#include "services/StorePage.h"

#include <gtest/gtest.h>

namespace
{

// Opens the store page through the headless application services, which list an opened address for
// the test to read back. The page is tried with no address, a web address and a script address,
// and then the address check itself runs through a table. The overrides and the list belong to
// shared objects, so the first test clears them before and after use.
TEST(StorePage, OpensTheAddressSetForItAndNothingElse)
{
    eng::SetLogEcho(false);
    auto& app = eng::AppServices::Get();
    app.SetHeadless(true);
    app.ClearOpenedURLs();
    auto& s = eng::Settings::Get();
    s.ClearOverrides();
    EXPECT_FALSE(game::StorePage::Open()) << "no address set";
    s.SetOverride("store_page_url", "https://store.example/app?id=tovara");
    EXPECT_TRUE(game::StorePage::Open());
    s.SetOverride("store_page_url", "javascript:alert(1)");
    EXPECT_FALSE(game::StorePage::Open());
    EXPECT_EQ(app.OpenedURLs(), (std::vector<std::string>{"https://store.example/app?id=tovara"}));
    s.ClearOverrides();
    app.ClearOpenedURLs();
    eng::SetLogEcho(true);
}

TEST(StorePage, OnlyWebAddressesReachTheDesktopBrowser)
{
    // A web address needs http or https in either case and a host, and may hold no space or
    // newline. The check judges form alone, so shell characters in the path still pass.
    const struct
    {
        const char* url;
        bool web;
    } cases[] = {
        {"https://store.example/app", true},
        {"HTTP://store.example", true},
        {"http://", false},
        {"https:///path", false},
        {"market://details?id=x", false},
        {"file:///etc/passwd", false},
        {"https://a b", false},
        {"https://a\nrm -rf ~", false},
        {"; xdg-open http://x", false},
        {"-http://x", false},
        {"http://x/$(reboot)", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::AppServices::IsWebAddress(c.url), c.web) << c.url;
}

} // namespace
