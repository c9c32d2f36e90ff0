// PNG reading and writing of CPU-side images.
#include "platform/image/Image.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{

// Saves and loads images in a temporary folder made for each test and removed after it. One test
// compares a round trip byte for byte; the others check that bad files and unusable images or
// paths come back as a false result with an error text.
class ImageIoTest : public ::testing::Test
{
  protected:
    fs::path dir;
    void SetUp() override
    {
        dir = testsupport::MakeTempDir("image-io");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ImageIoTest, SavedPngReadsBackPixelForPixel)
{
    // Width and height differ, so mixing them up would show.
    eng::Image img(5, 3);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
        {
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(x * 50), p[1] = static_cast<uint8_t>(y * 100), p[2] = 7;
            // Pixel (0,2) gets alpha 0 but green 200, and (2,0) gets alpha 40. The exact
            // comparison below therefore fails if colours are multiplied by alpha or dropped from
            // clear pixels on the way.
            p[3] = static_cast<uint8_t>((x + y) % 2 ? 255 : x * 20); // opaque, clear and half-clear pixels
        }
    std::string error;
    const std::string path = (dir / "a.png").string();
    ASSERT_TRUE(eng::SavePng(path, img, &error)) << error;
    auto back = eng::LoadImage(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->w, 5);
    EXPECT_EQ(back->h, 3);
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST_F(ImageIoTest, BadFilesAreReportedNotThrown)
{
    std::ofstream(dir / "junk.png") << "this is not a picture";
    // The temporary stream creates the file and closes it at once, leaving it with zero bytes.
    std::ofstream(dir / "empty.png");
    for (const char* name : {"missing.png", "junk.png", "empty.png"})
    {
        std::string error;
        auto img = eng::LoadImage((dir / name).string(), &error);
        EXPECT_FALSE(img) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_FALSE(eng::LoadImage((dir / "missing.png").string())); // no error text asked for
}

TEST_F(ImageIoTest, SavingFailsCleanly)
{
    std::string error;
    eng::Image broken(4, 4);
    // A 4 by 4 image needs 64 bytes at four per pixel. With 10 the save must be refused before a
    // file appears.
    broken.rgba.resize(10);
    EXPECT_FALSE(eng::SavePng((dir / "b.png").string(), broken, &error));
    EXPECT_NE(error.find("wrong size"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "b.png"));

    EXPECT_FALSE(eng::SavePng((dir / "c.png").string(), eng::Image{}, &error));
    EXPECT_FALSE(eng::SavePng((dir / "no" / "such" / "d.png").string(), eng::Image(2, 2), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
