// The player's window opens where it was left, within what the displays can show.
#include "app/Harness.h"
#include "platform/io/Settings.h"
#include "platform/render/RenderDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{

// Each case saves a window rectangle to a settings file in its own temporary directory, then
// starts the game with a real window on that directory. The place the render device reports is
// checked against the case. After one frame and a stop, the file is read again and must hold the
// place the window had.
struct Stored
{
    int x, y, w, h;
};

struct PlaceCase
{
    // Serves as part of the directory name and as the gtest parameter name, so keep it unique in
    // the suite and made of letters, digits and underscores.
    const char* name;
    Stored stored;
    // When set, the 300 by 400 asked for at start wins over the stored 500 by 600, while the
    // stored position 40,30 still counts.
    bool keepSize;
    bool expectAtStoredPlace; // else centred
    int expectW, expectH;
};

class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase>
{
  protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir(std::string("window-") + GetParam().name);
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_P(WindowPlaceTest, OpensAtTheStoredPlaceAndStoresWhereItWasLeft)
{
    const PlaceCase& c = GetParam();
    {
        // The game is handed only the directory, so these values must be on disk before it starts.
        eng::Settings s(m_dir.string());
        s.SetInt(Harness::kWindowX, c.stored.x);
        s.SetInt(Harness::kWindowY, c.stored.y);
        s.SetInt(Harness::kWindowW, c.stored.w);
        s.SetInt(Harness::kWindowH, c.stored.h);
        ASSERT_TRUE(s.Save());
    }
    HarnessOptions o{.headless = false, .width = 300, .height = 400, .fixedDt = 1.0f / 60, .dataDir = m_dir.string()};
    o.rememberWindow = true;
    o.keepSize = c.keepSize;
    Harness game;
    std::string error;
    ASSERT_TRUE(game.Start(o, error)) << error;
    auto& dev = eng::RenderDevice::Get();
    // Kept in a local because the checks after Stop still compare with it.
    const eng::WindowPlace p = dev.windowPlace();
    EXPECT_EQ(p.w, c.expectW);
    EXPECT_EQ(p.h, c.expectH);
    // One differing coordinate satisfies the second branch, which does not depend on the display's
    // size.
    if (c.expectAtStoredPlace)
        EXPECT_TRUE(p.x == c.stored.x && p.y == c.stored.y) << p.x << "," << p.y;
    else
        EXPECT_FALSE(p.x == c.stored.x && p.y == c.stored.y) << p.x << "," << p.y;
    game.Frame();
    game.Stop();

    eng::Settings after(m_dir.string());
    EXPECT_EQ(after.GetInt(Harness::kWindowW), p.w);
    EXPECT_EQ(after.GetInt(Harness::kWindowH), p.h);
    EXPECT_EQ(after.GetInt(Harness::kWindowX, -1), p.x);
    EXPECT_EQ(after.GetInt(Harness::kWindowFullscreen, -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, WindowPlaceTest,
                         ::testing::Values(PlaceCase{"stored", {40, 30, 500, 600}, false, true, 500, 600},
                                           PlaceCase{"sizeAskedFor", {40, 30, 500, 600}, true, true, 300, 400},
                                           PlaceCase{
                                               "offEveryDisplay", {20000, 20000, 500, 600}, false, false, 500, 600},
                                           PlaceCase{"nonsenseSize", {40, 30, 3, 100000}, false, true, 300, 400}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
