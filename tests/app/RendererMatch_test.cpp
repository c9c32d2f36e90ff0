// The GL ES renderer (on the machine's GL, or Mesa's software GPU) and SDL's software renderer
// (the one every headless picture was drawn with before) must show a player the same picture.
// The same moments of real play are drawn by both. Colours and blending agree to within
// rounding; edges may not: the software renderer samples scaled textures in triangles by the
// nearest pixel where GL filters them, and places edges by other rasterisation rules, so an
// outline or a letter's rim may sit a pixel over or look a little crisper.
#include "app/Harness.h"
#include "framework/ScreenFader.h"
#include "platform/core/Random.h"
#include "platform/core/StateReport.h"
#include "platform/image/Image.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/RenderDevice.h"
#include "progress/GameClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

struct Moment
{
    const char* name;
    eng::Image image;
};

// The first level's object waiting, the cut counting up and the result; halfway through the fade
// to the home page, the day's gift over it, and the level list: one headless play with the given
// renderer.
std::vector<Moment> Play(eng::RendererChoice choice, const std::string& dataDir)
{
    std::filesystem::remove_all(dataDir);
    auto& dev = eng::RenderDevice::Get();
    dev.SetRendererChoice(choice);
    eng::Random::Seed(7);
    Harness game;
    std::string error;
    std::vector<Moment> out;
    if (!game.Start({.dataDir = dataDir}, error))
    {
        ADD_FAILURE() << error;
        return out;
    }
    game.Wait(3.5f);
    out.push_back({"waiting", dev.ReadPixels()});
    const nlohmann::json s = eng::StateReport::Get().Build();
    const auto& p = s["object"]["perfect"];
    const eng::Vector2 a{p[0][0].get<float>(), p[0][1].get<float>()}, b{p[1][0].get<float>(), p[1][1].get<float>()};
    const eng::Vector2 d = (b - a).Normalized();
    game.Swipe(a - d, b + d);
    game.Wait(0.6f);
    out.push_back({"counting", dev.ReadPixels()});
    game.Wait(2.5f);
    out.push_back({"result", dev.ReadPixels()});

    auto state = [] { return eng::StateReport::Get().Build(); };
    auto until = [&](float seconds, auto done)
    {
        for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
        {
            game.Frame();
            if (done(state()))
                return true;
        }
        ADD_FAILURE() << "waited in vain: " << state().dump();
        return false;
    };
    auto pageUp = [](const nlohmann::json& st, const char* page)
    { return std::find(st["pages"].begin(), st["pages"].end(), page) != st["pages"].end(); };
    fw::ScreenFader::Find()->LoadSceneAsync("HomeScene", 1.5f);
    if (!until(4, [](const nlohmann::json& st) { return st["fade"].is_number() && st["fade"].get<double>() >= 0.5; }))
        return out;
    out.push_back({"fade", dev.ReadPixels()});
    if (!until(6, [&](const nlohmann::json& st) { return pageUp(st, "DailyRewardPage"); }))
        return out;
    game.Wait(2);
    out.push_back({"gift", dev.ReadPixels()});
    EXPECT_EQ(game.Press("CollectButton"), "");
    game.Wait(2);
    EXPECT_EQ(game.Press("LevelButton"), "");
    game.Wait(1);
    // The pictures come from a worker thread: all of them in before the picture is taken.
    if (!until(5, [](const nlohmann::json&) { return eng::PictureLoader::Get().Pending() == 0; }))
        return out;
    game.Wait(0.2f);
    out.push_back({"list", dev.ReadPixels()});
    game.Stop();
    std::filesystem::remove_all(dataDir);
    return out;
}

struct Difference
{
    int largest = 0;      // the largest difference left, of one channel
    double beyond = 0;    // share of pixels off by more than the rounding, even from neighbours
    double meanError = 0; // over all channels, in levels, pixel by pixel
    int worstBlock = 0;   // the largest difference of 8x8 block means, of one channel
};

// How far pixel (x, y) of `a` is from `b` there or at a neighbour: the renderers place edges
// by different rasterisation rules, so an edge may fall one pixel over.
int NearestDifference(const eng::Image& a, const eng::Image& b, int x, int y)
{
    int best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int bx = x + dx, by = y + dy;
            if (bx < 0 || by < 0 || bx >= b.w || by >= b.h)
                continue;
            const uint8_t *p = a.At(x, y), *q = b.At(bx, by);
            int worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
            best = std::min(best, worst);
        }
    return best;
}

Difference Compare(const eng::Image& a, const eng::Image& b, int rounding)
{
    Difference d;
    long beyond = 0;
    double sum = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
        {
            for (int c = 0; c < 4; ++c)
                sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
            const int e = std::max(NearestDifference(a, b, x, y), NearestDifference(b, a, x, y));
            d.largest = std::max(d.largest, e);
            beyond += e > rounding ? 1 : 0;
        }
    // What a player sees at arm's length: 8x8 blocks averaged.
    constexpr int k = 8;
    for (int by = 0; by + k <= a.h; by += k)
        for (int bx = 0; bx + k <= a.w; bx += k)
            for (int c = 0; c < 4; ++c)
            {
                int sa = 0, sb = 0;
                for (int y = by; y < by + k; ++y)
                    for (int x = bx; x < bx + k; ++x)
                        sa += a.At(x, y)[c], sb += b.At(x, y)[c];
                d.worstBlock = std::max(d.worstBlock, std::abs(sa - sb) / (k * k));
            }
    const double pixels = static_cast<double>(a.w) * a.h;
    d.beyond = static_cast<double>(beyond) / pixels;
    d.meanError = sum / (pixels * 4);
    return d;
}

} // namespace

TEST(RendererMatch, GlAndSoftwareShowThePlayerTheSamePicture)
{
    // A folder of this run's own: two runs of the tests on one machine must not share it.
    std::string dir = (std::filesystem::temp_directory_path() / "tovara-renderer-match-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(dir.data()));
    // One calendar day for both plays: the day's gift is the same.
    game::GameClock::SetNow(game::GameClock::LocalDate(2026, 5, 4));
    const auto gl = Play(eng::RendererChoice::Auto, dir + "/data");
    const auto sw = Play(eng::RendererChoice::Software, dir + "/data");
    game::GameClock::SetNow(std::nullopt);
    eng::RenderDevice::Get().SetRendererChoice(eng::RendererChoice::Auto);
    ASSERT_EQ(gl.size(), 6u);
    ASSERT_EQ(sw.size(), 6u);
    for (size_t i = 0; i < gl.size(); ++i)
    {
        SCOPED_TRACE(gl[i].name);
        ASSERT_TRUE(gl[i].image.Valid());
        ASSERT_TRUE(sw[i].image.Valid());
        ASSERT_EQ(gl[i].image.w, sw[i].image.w);
        const Difference d = Compare(gl[i].image, sw[i].image, 3);
        // Measured: mean 1.5-2.4 levels, 3-5 % of pixels (all on edges), blocks at most 54 apart.
        // A swapped colour channel, a missing or misplaced sprite or a wrong blend is far beyond.
        EXPECT_LT(d.meanError, 3.5) << "largest " << d.largest;
        EXPECT_LT(d.beyond, 0.08) << "largest " << d.largest;
        EXPECT_LE(d.worstBlock, 72);
        if (HasFailure())
        {
            // Both pictures and where they differ, to look at.
            const std::string base = dir + "/" + gl[i].name;
            eng::Image diff(gl[i].image.w, gl[i].image.h);
            for (size_t k = 0; k < diff.rgba.size(); k += 4)
            {
                int e = 0;
                for (size_t c = 0; c < 3; ++c)
                    e = std::max(e, std::abs(int(gl[i].image.rgba[k + c]) - int(sw[i].image.rgba[k + c])));
                diff.rgba[k] = diff.rgba[k + 1] = diff.rgba[k + 2] = static_cast<uint8_t>(std::min(255, e * 4));
                diff.rgba[k + 3] = 255;
            }
            eng::SavePng(base + "-gl.png", gl[i].image);
            eng::SavePng(base + "-software.png", sw[i].image);
            eng::SavePng(base + "-difference.png", diff);
            ADD_FAILURE() << "pictures in " << base << "-*.png";
        }
    }
    if (!HasFailure())
        std::filesystem::remove_all(dir);
}
