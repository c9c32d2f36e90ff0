// Pictures read on the loader's worker thread and made into textures on the test's (the main)
// thread: a level's picture arrives at the size asked for and looks as the whole one scaled
// down; one still held is the same ticket; one let go before its turn never becomes a texture;
// a missing file says so; and the scaling weighs colours by their opacity.
#include "platform/image/Image.h"
#include "platform/io/FileSystem.h"
#include "platform/render/PictureLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{

using eng::PictureLoader;

// Uploads until the ticket is done or a few seconds pass.
bool WaitFor(const PictureLoader::TicketPtr& t)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!t->done() && std::chrono::steady_clock::now() < end)
    {
        PictureLoader::Get().Upload(4);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return t->done();
}

struct PictureLoaderTest : ::testing::Test
{
    void TearDown() override { PictureLoader::Get().Shutdown(); }
};

TEST_F(PictureLoaderTest, APictureArrivesAtTheSizeAskedForAndLooksAsTheWholeOneScaledDown)
{
    const auto apple = PictureLoader::Get().Ask("levels/textures/apple.png", 83);
    const auto pear = PictureLoader::Get().Ask("levels/textures/pear.png", 165);
    EXPECT_EQ(PictureLoader::Get().Ask("levels/textures/apple.png", 83), apple) << "still held: the same ticket";
    EXPECT_FALSE(apple->done()) << "nothing is uploaded before Upload runs";
    ASSERT_TRUE(WaitFor(apple));
    ASSERT_TRUE(WaitFor(pear));
    ASSERT_TRUE(apple->texture);
    EXPECT_EQ(apple->texture->width(), 83);
    EXPECT_EQ(apple->texture->height(), 83);
    EXPECT_EQ(pear->texture->width(), 165);

    // Block by block, the small picture is the big one averaged.
    const auto whole = eng::LoadImage(eng::AssetPath("levels/textures/apple.png"));
    ASSERT_TRUE(whole);
    const std::vector<uint8_t>& px = apple->texture->pixels();
    ASSERT_EQ(px.size(), 83u * 83 * 4);
    const int k = 8; // blocks of 8 x 8 small pixels
    const double step = static_cast<double>(whole->w) / 83;
    int worst = 0;
    for (int by = 0; by + k <= 83; by += k)
        for (int bx = 0; bx + k <= 83; bx += k)
        {
            double small = 0, big = 0;
            for (int y = by; y < by + k; ++y)
                for (int x = bx; x < bx + k; ++x)
                    small += px[(static_cast<size_t>(y) * 83 + x) * 4 + 3];
            small /= k * k;
            const int x0 = static_cast<int>(bx * step), x1 = static_cast<int>((bx + k) * step);
            const int y0 = static_cast<int>(by * step), y1 = static_cast<int>((by + k) * step);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    big += whole->Alpha(x, y);
            big /= static_cast<double>((x1 - x0) * (y1 - y0));
            worst = std::max(worst, static_cast<int>(std::abs(small - big)));
        }
    EXPECT_LE(worst, 12) << "the opacity of 8x8 blocks against the whole picture's";
}

TEST_F(PictureLoaderTest, ATicketLetGoBeforeItsTurnNeverBecomesATextureAndAMissingFileSaysSo)
{
    auto dropped = PictureLoader::Get().Ask("levels/textures/banana.png", 64);
    std::weak_ptr<PictureLoader::Ticket> watch = dropped;
    dropped.reset();
    const auto missing = PictureLoader::Get().Ask("levels/textures/no-such-picture.png", 64);
    ASSERT_TRUE(WaitFor(missing));
    EXPECT_TRUE(missing->failed);
    EXPECT_FALSE(missing->texture);
    EXPECT_TRUE(watch.expired());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (PictureLoader::Get().Pending() > 0 && std::chrono::steady_clock::now() < end)
        PictureLoader::Get().Upload(4);
    EXPECT_EQ(PictureLoader::Get().Pending(), 0);
    EXPECT_EQ(PictureLoader::Get().Upload(4), 0) << "nothing left to upload";
}

TEST(ScaleDown, ColoursAreWeighedByTheirOpacityAndNothingIsScaledUp)
{
    // A 4x2 picture: left half see-through red, right half opaque blue, halved to 2x1 and to 1x1.
    eng::Image src(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            uint8_t* p = src.At(x, y);
            p[0] = x < 2 ? 255 : 0, p[2] = x < 2 ? 0 : 255, p[3] = x < 2 ? 0 : 255;
        }
    const eng::Image half = eng::ScaleDown(src, 2, 1);
    ASSERT_TRUE(half.Valid());
    EXPECT_EQ(half.At(0, 0)[3], 0);
    EXPECT_EQ(half.At(1, 0)[2], 255);
    EXPECT_EQ(half.At(1, 0)[3], 255);
    const eng::Image one = eng::ScaleDown(src, 1, 1);
    EXPECT_EQ(one.At(0, 0)[0], 0) << "see-through red lends no colour";
    EXPECT_EQ(one.At(0, 0)[2], 255);
    EXPECT_NEAR(one.At(0, 0)[3], 128, 1);
    // Three source pixels into two: the middle one is shared half and half.
    eng::Image row(3, 1);
    for (int x = 0; x < 3; ++x)
        row.At(x, 0)[0] = static_cast<uint8_t>(x * 120), row.At(x, 0)[3] = 255;
    const eng::Image two = eng::ScaleDown(row, 2, 1);
    EXPECT_EQ(two.At(0, 0)[0], 40);  // (0 + 0.5 * 120) / 1.5
    EXPECT_EQ(two.At(1, 0)[0], 200); // (0.5 * 120 + 240) / 1.5
    EXPECT_EQ(eng::ScaleDown(row, 6, 2).w, 3) << "never scaled up";
}

} // namespace
