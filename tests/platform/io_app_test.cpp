// App services: which addresses may be opened, and the headless record of them.
#include "platform/io/AppServices.h"

#include <gtest/gtest.h>

namespace
{

// Drives the process-wide app services object in headless mode, where opened addresses are
// recorded and can be read back. The first test runs a table of accepted and refused addresses and
// compares the record; the second sets values and reads them back. Since the object is shared,
// both tests put back most of what they change.
TEST(AppServices, OpensOnlyWebAndStoreAddressesAndRecordsThem)
{
    eng::AppServices& app = eng::AppServices::Get();
    ASSERT_TRUE(app.Headless()); // tests never start a browser
    app.ClearOpenedURLs();

    // Scheme case does not matter, but something must follow the scheme, and a line break refuses
    // the whole address.
    const std::pair<const char*, bool> cases[] = {
        {"https://play.google.com/store/apps/details?id=com.quavo.tovara", true},
        {"http://example.invalid/", true},
        {"HTTPS://example.invalid/x", true},
        {"market://details?id=com.quavo.tovara", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:", false},
        {"https://", false},
        {"/usr/bin/true", false},
        {"https://example.invalid/\nrm -rf", false},
        {"market:", false},
    };
    std::vector<std::string> expected;
    for (const auto& [url, allowed] : cases)
    {
        EXPECT_EQ(app.OpenURL(url), allowed) << url;
        // Refused addresses must leave no entry, and accepted ones keep their spelling, including
        // the capital HTTPS.
        if (allowed)
            expected.emplace_back(url);
    }
    EXPECT_EQ(app.OpenedURLs(), expected);
    app.ClearOpenedURLs();
    EXPECT_TRUE(app.OpenedURLs().empty());
}

TEST(AppServices, StandInValues)
{
    eng::AppServices& app = eng::AppServices::Get();
    EXPECT_TRUE(app.InternetReachable());
    app.SetInternetReachable(false);
    EXPECT_FALSE(app.InternetReachable());
    app.SetInternetReachable(true);

    EXPECT_EQ(app.TargetFrameRate(), -1);
    app.SetTargetFrameRate(60);
    EXPECT_EQ(app.TargetFrameRate(), 60);
    app.SetTargetFrameRate(0);
    // Zero does not read back as zero: it returns to -1, the value before any rate was set.
    EXPECT_EQ(app.TargetFrameRate(), -1);

    app.SetNeverSleep(true);
    EXPECT_TRUE(app.NeverSleep());
    app.SetNeverSleep(false);
}

} // namespace
