#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/TouchEvents.h"

#include "render_fixture.h"
#include "support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <limits>

using namespace render_test;

namespace
{
using Px = std::array<uint8_t, 4>;
constexpr Px kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};
} // namespace

using DrawTest = HeadlessScene;

TEST_F(DrawTest, TexturedMeshQuadShowsTheTextureByItsUvs)
{
    // 2x2 texture, rows from the top: [red green] / [blue white]. With bottom-left UVs the mesh's
    // lower-left corner (uv 0,0) is the bottom row's left pixel: blue.
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto tex = Texture::Create(2, 2, px, "quarters");
    tex->SetFilterMode(FilterMode::Point);
    GameObject* go = GameObject::Create("mesh");
    auto mesh = Mesh::Create("quad");
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2, 0, 2, 3}));
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->SetSharedMaterial(Material::Create("Sprites/Default", tex));
    Image img = RenderAndRead();
    // The quad spans pixels 174..366 across and 384..576 down; sample each quarter.
    EXPECT_EQ(PixelAt(img, 220, 430), kRed);   // upper left
    EXPECT_EQ(PixelAt(img, 320, 430), kGreen); // upper right
    EXPECT_EQ(PixelAt(img, 220, 530), kBlue);  // lower left
    EXPECT_EQ(PixelAt(img, 320, 530), kWhite); // lower right
    EXPECT_EQ(PixelAt(img, 170, 480), kBlue);  // background, outside the mesh

    // Vertex colours and the material colour multiply the texture.
    mesh->SetColors(std::vector<Color>(4, Color{0, 1, 1, 1}));
    mr->sharedMaterial()->color = {1, 1, 0, 1};
    EXPECT_EQ(PixelAt(RenderAndRead(), 320, 530), kGreen);
}

TEST_F(DrawTest, MeshRefusesBadTrianglesAndDrawsWithMissingUvsAndColours)
{
    auto mesh = Mesh::Create("bad");
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 5}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_TRUE(mesh->triangles().empty());
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    EXPECT_FLOAT_EQ(mesh->bounds().extents.x, 1.0f);
    GameObject* go = GameObject::Create("mesh");
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>();
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 500), kWhite);
    // Vertices replaced by fewer after the triangles were set: nothing drawn, nothing broken.
    mesh->SetVertices({{0, 0, 0}});
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 500), kBlue);
    // A vertex that is not a number drops its triangles; far-off ones are still drawn.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {nan, 0, 0}, {-1e30f, -1, 0}, {1e30f, -1, 0}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 3, 4, 5, 2}));
    Image img = RenderAndRead();
    EXPECT_EQ(PixelAt(img, 270, 500), kWhite);
    EXPECT_EQ(PixelAt(img, 10, 560), kWhite); // inside the wide triangle
    EXPECT_EQ(PixelAt(img, 270, 640), kBlue); // below it
}

TEST_F(DrawTest, DrawOrderIsLayerThenOrderThenFartherFirstThenHierarchy)
{
    SortingLayers::Set({"Back", "Default", "Front"});
    auto tex = SolidTexture(4, 4, {255, 255, 255, 255});
    struct Case
    {
        const char* name;
        const char* layer;
        int order;
        float z;
    };
    // Listed in hierarchy order; expected drawing order below.
    const Case cases[] = {
        {"front", "Front", -5, 0},     {"near", "Default", 1, -1},     {"far", "Default", 1, 3},
        {"firstTie", "Default", 1, 0}, {"secondTie", "Default", 1, 0}, {"low", "Default", 0, 0},
        {"back", "Back", 100, 0},
    };
    for (const Case& c : cases)
    {
        auto* r = AddSprite(c.name, tex, {0, 0, c.z});
        r->SetSortingLayerName(c.layer);
        r->SetSortingOrder(c.order);
    }
    std::vector<std::string> names;
    for (Renderer* r : CollectRenderers())
        names.push_back(r->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"back", "low", "far", "firstTie", "secondTie", "near", "front"}));

    ClearRecentLog();
    Renderer* r = CollectRenderers().front();
    r->SetSortingLayerName("NoSuchLayer");
    EXPECT_EQ(r->sortingLayerName(), "Default");
    EXPECT_FALSE(RecentLog().empty());
    SortingLayers::Set({});
}

TEST_F(DrawTest, HigherSortingOrderDrawsOnTopAndOffscreenRenderersAreCulled)
{
    auto* red = AddSprite("red", SolidTexture(96, 96, {255, 0, 0, 255}), {0, 0, 0}, 96);
    auto* green = AddSprite("green", SolidTexture(96, 96, {0, 255, 0, 255}), {0, 0, 0}, 96);
    red->SetSortingOrder(2);
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), kRed);
    red->SetSortingOrder(0);
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), kGreen);
    green->transform()->SetPosition({50, 0, 0});
    RenderAndRead();
    EXPECT_EQ(Graphics::lastFrameStats().renderers, 1);
    EXPECT_EQ(CollectRenderers(camera).size(), 1u);
}

TEST_F(DrawTest, UiPassThenOverlayPassesThenOverlayColourOnTop)
{
    AddSprite("red", SolidTexture(96, 96, {255, 0, 0, 255}), {0, 0, 0}, 96);
    std::vector<std::string> order;
    Graphics::SetUiPass(
        [&]
        {
            order.push_back("ui");
            RenderDevice::Get().FillRect({0, 0, 10, 10}, {0, 1, 0, 1});
        });
    int id = Graphics::AddOverlayPass([&] { order.push_back("overlay"); });
    Image img = RenderAndRead();
    EXPECT_EQ(order, (std::vector<std::string>{"ui", "overlay"}));
    EXPECT_EQ(PixelAt(img, 5, 5), kGreen);
    EXPECT_EQ(PixelAt(img, 270, 480), kRed);

    Graphics::RemoveOverlayPass(id);
    Graphics::SetOverlay({0, 0, 0, 0.5f});
    Px half = PixelAt(RenderAndRead(), 270, 480);
    EXPECT_NEAR(half[0], 128, 2);
    Graphics::SetOverlay({0, 0, 0, 1});
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), kBlack);
    EXPECT_EQ(PixelAt(RenderAndRead(), 5, 5), kBlack);
    Graphics::ClearOverlay();
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), kRed);
    EXPECT_EQ(order.size(), 6u); // the removed overlay pass ran once only
}

TEST_F(DrawTest, PicturesMeetingAtAFractionalEdgeLeaveNoGap)
{
    // The three columns of a nine-sliced picture, scaled so that their edges fall between pixels.
    TexturePtr white = SolidTexture(4, 4, {255, 255, 255, 255});
    const float edges[] = {40.3f, 100.6f, 160.45f, 220.7f};
    int id = Graphics::AddOverlayPass(
        [&]
        {
            for (int i = 0; i < 3; ++i)
            {
                const float x0 = edges[i], x1 = edges[i + 1], y0 = 20.5f, y1 = 60.5f;
                const Vertex v[4] = {{x0, y0, 1, 1, 1, 1, 0, 0},
                                     {x1, y0, 1, 1, 1, 1, 1, 0},
                                     {x1, y1, 1, 1, 1, 1, 1, 1},
                                     {x0, y1, 1, 1, 1, 1, 0, 1}};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                RenderDevice::Get().DrawGeometry(white.get(), v, 4, idx, 6);
            }
        });
    Image img = RenderAndRead();
    Graphics::RemoveOverlayPass(id);
    for (int x = 42; x < 219; ++x)
        ASSERT_EQ(PixelAt(img, x, 40), kWhite) << "a gap at x " << x;
}

TEST_F(DrawTest, ThickLineDrawsBetweenItsPoints)
{
    GameObject* go = GameObject::Create("line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    line->SetWidth(0.5f);
    line->SetColor({1, 0, 0, 1});
    line->numCapVertices = 8;
    ClearRecentLog();
    line->SetPosition(2, {9, 9, 0}); // out of range: logged and ignored
    EXPECT_FALSE(RecentLog().empty());
    Image img = RenderAndRead();
    EXPECT_EQ(PixelAt(img, 270, 480), kRed);
    EXPECT_EQ(PixelAt(img, 270 + 2 * 96 + 15, 480), kRed); // inside the round cap
    EXPECT_EQ(PixelAt(img, 270, 480 - 30), kBlue);         // beyond half the width
}

TEST_F(DrawTest, ClipRectLimitsDrawingAndEmptyClipHidesEverything)
{
    auto& dev = RenderDevice::Get();
    dev.Clear({0, 0, 0, 1});
    dev.SetClipRect({10, 10, 20, 20});
    dev.FillRect({0, 0, 100, 100}, {1, 1, 1, 1});
    Vertex tri[3] = {{0, 0, 1, 0, 0, 1}, {200, 0, 1, 0, 0, 1}, {0, 200, 1, 0, 0, 1}};
    dev.DrawGeometry(nullptr, tri, 3, nullptr, 0);
    dev.ClearClipRect();
    Image img = dev.ReadPixels();
    EXPECT_EQ(PixelAt(img, 15, 15), kRed);
    EXPECT_EQ(PixelAt(img, 5, 5), kBlack);
    EXPECT_EQ(PixelAt(img, 35, 15), kBlack);
    dev.SetClipRect({10, 10, 0, 0});
    dev.FillRect({0, 0, 100, 100}, {1, 1, 1, 1});
    dev.ClearClipRect();
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 50, 50), kBlack);
}

TEST_F(DrawTest, BadGeometryCallsAreDroppedNotFatal)
{
    auto& dev = RenderDevice::Get();
    dev.Clear({0, 0, 0, 1});
    Vertex v[3] = {{0, 0, 1, 1, 1, 1}, {100, 0, 1, 1, 1, 1}, {0, 100, 1, 1, 1, 1}};
    const int bad[] = {0, 1, 7, 0, 1, 2};
    dev.DrawGeometry(nullptr, v, 3, bad, 6); // the good triangle is still drawn
    dev.DrawGeometry(nullptr, nullptr, 3, bad, 6);
    dev.DrawGeometry(nullptr, v, 2, nullptr, 0);
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 20, 20), kWhite);
    EXPECT_EQ(dev.triangles(), 1);
}

TEST_F(DrawTest, ScreenshotIsAReadablePngOfTheFrame)
{
    AddSprite("red", SolidTexture(96, 96, {255, 0, 0, 255}), {0, 0, 0}, 96);
    RenderAndRead();
    const std::filesystem::path dir = testsupport::MakeTempDir("render-shot");
    ASSERT_FALSE(dir.empty());
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(RenderDevice::Get().SaveScreenshot(path));
    auto img = LoadImage(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->w, 540);
    EXPECT_EQ(PixelAt(*img, 270, 480), kRed);
    EXPECT_EQ(PixelAt(*img, 5, 5), kBlue);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(RenderDevice::Get().SaveScreenshot("/no/such/folder/shot.png"));
}

TEST_F(DrawTest, TexturesUploadAgainAfterTheDeviceIsReopened)
{
    auto tex = SolidTexture(96, 96, {255, 0, 0, 255});
    AddSprite("red", tex, {0, 0, 0}, 96);
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), kRed);
    ASSERT_TRUE(RenderDevice::Get().OpenHeadless(200, 100));
    Image img = RenderAndRead();
    ASSERT_EQ(img.w, 200);
    EXPECT_EQ(PixelAt(img, 100, 50), kRed);
    // No device: drawing and reading are quiet no-ops.
    RenderDevice::Get().Close();
    EXPECT_TRUE(RenderAndRead().Empty());
    EXPECT_EQ(tex->NativeHandle(), nullptr);
}

TEST_F(DrawTest, LoadedTexturesLetTheirPixelsGoAndReadTheFileAgain)
{
    const std::string path = "levels/textures/tomato.png";
    const auto file = LoadImage(AssetPath(path));
    ASSERT_TRUE(file);
    Texture::ClearCache();
    auto tex = Texture::Load(path);
    ASSERT_TRUE(tex && tex->holdsPixels());
    AddSprite("loaded", tex, {0, 0, 0}, 100);
    const Image first = RenderAndRead();
    EXPECT_FALSE(tex->holdsPixels()) << "the renderer holds them now";
    // A new device gets them from the file, and shows the same picture.
    ASSERT_TRUE(RenderDevice::Get().OpenHeadless(first.w, first.h));
    EXPECT_EQ(RenderAndRead().rgba, first.rgba);
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_EQ(tex->pixels(), file->rgba); // asked for: read from the file again
    Texture::ClearCache();
}

// Both renderers: a texture made in code lets its pixels go once drawn; asked for, they come back
// from the renderer exactly (translucent ones and a 1x2 one included), and a closing device hands
// them on to the next.
// A headless scene on the renderer the test is given.
struct OnEachRenderer : HeadlessScene, ::testing::WithParamInterface<RendererChoice>
{
    void SetUp() override
    {
        RenderDevice::Get().SetRendererChoice(GetParam());
        HeadlessScene::SetUp();
    }
    void TearDown() override
    {
        HeadlessScene::TearDown();
        RenderDevice::Get().SetRendererChoice(RendererChoice::Auto);
    }
};

struct CodeTextures : OnEachRenderer
{
};

TEST_P(CodeTextures, LetTheirPixelsGoAndReadThemBack)
{
    std::vector<uint8_t> px(40 * 30 * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 37 % 251);
    auto tex = Texture::Create(40, 30, px.data(), "made");
    const uint8_t tiny[8] = {10, 20, 30, 40, 250, 128, 0, 255};
    auto small = Texture::Create(1, 2, tiny, "tiny");
    AddSprite("made", tex, {0, 0, 0}, 40);
    AddSprite("tiny", small, {2, 0, 0}, 1);
    const Image first = RenderAndRead();
    EXPECT_FALSE(tex->holdsPixels()) << "the renderer holds them now";
    EXPECT_EQ(tex->pixels(), px);
    EXPECT_EQ(small->pixels(), std::vector<uint8_t>(tiny, tiny + 8));
    ASSERT_TRUE(RenderDevice::Get().OpenHeadless(first.w, first.h));
    EXPECT_EQ(RenderAndRead().rgba, first.rgba);
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_EQ(tex->pixels(), px);
}

INSTANTIATE_TEST_SUITE_P(Renderers, CodeTextures, ::testing::Values(RendererChoice::Auto, RendererChoice::Software),
                         [](const auto& test) { return test.param == RendererChoice::Auto ? "gl" : "software"; });

// The off-screen GL output keeps its pixels, so a frame draws again only where it differs from
// the one before. Each moment must look exactly as the same frame drawn whole does.
TEST_F(DrawTest, OnlyWhatChangedIsDrawnAgainAndLooksAsIfDrawnWhole)
{
    auto& dev = RenderDevice::Get();
    if (dev.IsSoftware())
        GTEST_SKIP() << "no GL context here";
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = static_cast<uint8_t>(i / 4 % 64 * 4), px[i + 1] = static_cast<uint8_t>(i / 256 * 4), px[i + 2] = 90,
        px[i + 3] = 200;
    auto picture = Texture::Create(64, 64, px.data(), "picture");
    auto disc = SolidTexture(8, 8, {255, 255, 255, 160});
    auto quad = [&](const Texture* t, float x, float y, float w, float h, float turn = 0, Color c = {1, 1, 1, 1})
    {
        const float cx = x + w / 2, cy = y + h / 2, cs = std::cos(turn), sn = std::sin(turn);
        Vertex v[4];
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            const float dx = corner[i][0] * w / 2, dy = corner[i][1] * h / 2;
            v[i] = {cx + dx * cs - dy * sn,         cy + dx * sn + dy * cs,        c.r, c.g, c.b, c.a,
                    corner[i][0] > 0 ? 1.0f : 0.0f, corner[i][1] > 0 ? 1.0f : 0.0f};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        dev.DrawGeometry(t, v, 4, idx, 6);
    };
    struct Moment
    {
        const char* what;
        float ax, ay;   // the moving sprite (negative: absent)
        float cx, cy;   // a turned sprite (negative: absent)
        float bx;       // the second of two quads drawn in one call
        PixelRect clip; // the clip of the clipped sprite
        Color fill;     // a filled strip
        Color clear;    // the clear colour
        bool partly;    // only part of the output is drawn again
        float big = -1; // a layer over most of the output, right after the picture (negative: absent)
        float fade = 1; // the opacity of a sprite with see-through margins
    };
    const Color grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 0.5f};
    const Moment moments[] = {
        {"first frame", 100, 100, -1, -1, 300, {300, 50, 100, 100}, red, grey, false},
        {"a sprite moves", 300.5f, 500.25f, -1, -1, 300, {300, 50, 100, 100}, red, grey, true},
        {"one goes, a turned one comes", -1, -1, 200.3f, 700.6f, 300, {300, 50, 100, 100}, red, grey, true},
        {"the clip changes", -1, -1, 200.3f, 700.6f, 300, {320, 60, 40, 90}, red, grey, true},
        {"half of one call moves", -1, -1, 200.3f, 700.6f, 420.7f, {320, 60, 40, 90}, red, grey, true},
        {"two far corners change", 10, 10, 480, 900, 420.7f, {320, 60, 40, 90}, red, grey, true},
        {"the strip's colour", 10, 10, 480, 900, 420.7f, {320, 60, 40, 90}, {0, 1, 0, 0.7f}, grey, true},
        {"a sprite fades out", 10, 10, 480, 900, 420.7f, {320, 60, 40, 90}, {0, 1, 0, 0.7f}, grey, true, -1, 0.4f},
        {"and is gone", 10, 10, 480, 900, 420.7f, {320, 60, 40, 90}, {0, 1, 0, 0.7f}, grey, true, -1, 0},
        // The background held aside takes in the big layer, so when it moves the frame is drawn
        // whole once to hold what stays; the frames after draw only what changes.
        {"a big layer comes", 10, 10, 480, 900, 420.7f, {320, 60, 40, 90}, {0, 1, 0, 0.7f}, grey, true, 20},
        {"the big layer moves", 10, 10, 480, 900, 420.7f, {320, 60, 40, 90}, {0, 1, 0, 0.7f}, grey, false, 20.5f},
        {"the clear colour", 10, 10, 480, 900, 420.7f, {320, 60, 40, 90}, {0, 1, 0, 0.7f}, {0, 0, 0.3f, 1}, false},
    };
    // Most of it see-through: only its middle shows.
    std::vector<uint8_t> margined(32 * 32 * 4, 0);
    for (int y = 10; y < 20; ++y)
        for (int x = 12; x < 18; ++x)
            margined[(y * 32 + x) * 4 + 0] = 250, margined[(y * 32 + x) * 4 + 3] = 220;
    auto ring = Texture::Create(32, 32, margined.data(), "margined");
    auto record = [&](const Moment& m)
    {
        dev.Clear(m.clear);
        quad(picture.get(), 0, 0, 540, 960); // blended over the clear colour everywhere
        if (m.big >= 0)
            quad(disc.get(), m.big, 30, 500, 700);
        quad(ring.get(), 150, 250, 160, 160, 0.3f, {1, 1, 1, m.fade});
        if (m.ax >= 0)
            quad(disc.get(), m.ax, m.ay, 50, 50);
        if (m.cx >= 0)
            quad(disc.get(), m.cx, m.cy, 40, 30, 0.6f, {1, 0.5f, 0.2f, 0.9f});
        dev.SetClipRect(m.clip);
        quad(disc.get(), 290, 40, 120, 120);
        dev.ClearClipRect();
        dev.FillRect({0, 400, 540, 37.5f}, m.fill);
        Vertex pair[8];
        for (int q = 0; q < 2; ++q)
        {
            const float x = q == 0 ? 20 : m.bx, y = 600;
            pair[q * 4 + 0] = {x, y, 1, 1, 1, 1, 0, 0};
            pair[q * 4 + 1] = {x + 60, y, 1, 1, 1, 1, 1, 0};
            pair[q * 4 + 2] = {x + 60, y + 40, 1, 1, 1, 1, 1, 1};
            pair[q * 4 + 3] = {x, y + 40, 1, 1, 1, 1, 0, 1};
        }
        const int pairIdx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        dev.DrawGeometry(disc.get(), pair, 8, pairIdx, 12);
    };
    auto draw = [&](const Moment& m)
    {
        record(m);
        dev.Present();
    };
    for (const Moment& m : moments)
    {
        draw(m);
        EXPECT_EQ(dev.lastFrameRedrawn() < 1, m.partly) << m.what;
        const Image shown = dev.ReadPixels();
        dev.Invalidate();
        draw(m);
        EXPECT_EQ(dev.lastFrameRedrawn(), 1) << m.what;
        EXPECT_TRUE(dev.ReadPixels().rgba == shown.rgba) << m.what << ": not what the whole frame shows";
    }
    // A fade: black over everything, its opacity changing every frame while a sprite moves
    // under it. The picture under it is held and copied darkened: the same to within rounding.
    auto black = SolidTexture(8, 8, {0, 0, 0, 255});
    for (int f = 0; f <= 6; ++f)
    {
        Moment m = moments[1];
        m.ax += 7.3f * static_cast<float>(f);
        auto fade = [&]
        {
            record(m);
            const float a = 1.0f - static_cast<float>(f) / 6.0f;
            const Vertex veil[4] = {{0, 0, 1, 1, 1, a, 0, 0},
                                    {540, 0, 1, 1, 1, a, 1, 0},
                                    {540, 960, 1, 1, 1, a, 1, 1},
                                    {0, 960, 1, 1, 1, a, 0, 1}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            dev.DrawGeometry(black.get(), veil, 4, idx, 6);
            dev.Present();
        };
        fade();
        const Image shown = dev.ReadPixels();
        dev.Invalidate();
        fade();
        const Image whole = dev.ReadPixels();
        int worst = 0;
        for (size_t i = 0; i < shown.rgba.size(); ++i)
            worst = std::max(worst, std::abs(shown.rgba[i] - whole.rgba[i]));
        EXPECT_LE(worst, 1) << "fade frame " << f;
    }
    // New pixels in a texture show at once.
    std::fill(px.begin(), px.end(), uint8_t{255});
    picture->SetPixels(64, 64, px.data());
    draw(moments[7]);
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 270, 200), kWhite);
}

// A popup over a page that stays: a dimming panel over the whole output and a glow turning on
// it. Once the page and the panel have stayed a few frames they are set aside with the
// background, and each frame puts them back where the glow turns instead of drawing them
// again: the glow's frames fill little more than the glow, and look as if drawn whole.
TEST_F(DrawTest, APopupOverAStillPageRedrawsOnlyItsGlowOverACopyOfThePageAndPanel)
{
    auto& dev = RenderDevice::Get();
    if (dev.IsSoftware())
        GTEST_SKIP() << "no GL context here";
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = static_cast<uint8_t>(i / 4 % 64 * 4), px[i + 1] = static_cast<uint8_t>(i / 256 * 4), px[i + 2] = 90,
        px[i + 3] = 255;
    auto page = Texture::Create(64, 64, px.data(), "page");
    auto dot = SolidTexture(8, 8, {255, 255, 255, 200});
    auto dim = SolidTexture(8, 8, {0, 0, 0, 255});
    auto quad = [&](const Texture* t, float x, float y, float w, float h, float turn, Color c)
    {
        const float cx = x + w / 2, cy = y + h / 2, cs = std::cos(turn), sn = std::sin(turn);
        Vertex v[4];
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            const float dx = corner[i][0] * w / 2, dy = corner[i][1] * h / 2;
            v[i] = {cx + dx * cs - dy * sn,         cy + dx * sn + dy * cs,        c.r, c.g, c.b, c.a,
                    corner[i][0] > 0 ? 1.0f : 0.0f, corner[i][1] > 0 ? 1.0f : 0.0f};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        dev.DrawGeometry(t, v, 4, idx, 6);
    };
    auto frame = [&](int f)
    {
        dev.Clear({0.5f, 0.5f, 0.5f, 1});
        quad(page.get(), 0, 0, 540, 960, 0, {1, 1, 1, 1});
        quad(dot.get(), 40, 40, 60, 60, 0, {1, 1, 1, 1});    // a button of the page
        quad(dim.get(), 0, 0, 540, 960, 0, {1, 1, 1, 0.6f}); // the popup's panel
        quad(dot.get(), 170, 380, 200, 200, 0.1f * static_cast<float>(f), {1, 0.9f, 0.3f, 0.8f}); // its glow
        quad(dot.get(), 220, 430, 100, 100, 0, {0.2f, 0.6f, 1, 1}); // the gift on the glow
        dev.Present();
    };
    const int64_t screen = 540 * 960;
    for (int f = 0; f < 12; ++f)
    {
        frame(f);
        if (f < 9)
            continue;
        const auto& st = dev.lastFrameStats();
        EXPECT_STREQ(st.how, "changed") << "frame " << f;
        EXPECT_LT(st.filled, screen / 4) << "frame " << f << ": the page and the panel drawn again";
        EXPECT_GT(st.copied, 0) << "frame " << f;
    }
    const Image shown = dev.ReadPixels();
    dev.Invalidate();
    frame(11);
    EXPECT_EQ(dev.lastFrameRedrawn(), 1);
    EXPECT_TRUE(dev.ReadPixels().rgba == shown.rgba) << "not what the whole frame shows";
    // The popup goes: the page shows again as it is, no longer what was set aside.
    auto pageOnly = [&]
    {
        dev.Clear({0.5f, 0.5f, 0.5f, 1});
        quad(page.get(), 0, 0, 540, 960, 0, {1, 1, 1, 1});
        quad(dot.get(), 40, 40, 60, 60, 0, {1, 1, 1, 1});
        dev.Present();
    };
    pageOnly();
    const Image after = dev.ReadPixels();
    EXPECT_NE(PixelAt(after, 270, 700), PixelAt(shown, 270, 700)) << "the panel's dimming is gone";
    dev.Invalidate();
    pageOnly();
    EXPECT_TRUE(dev.ReadPixels().rgba == after.rgba) << "not what the whole frame shows once the popup is gone";
}

// A popup's dimming panel fading in over a page of many small parts (none over half the
// screen): the page is kept apart as it is and put back, copied, under the panel each frame, and
// brought up to date only where a part of it moves; the first frame starts from what the output
// shows. Each frame must look as drawn whole.
TEST_F(DrawTest, APanelFadingInOverAPageDrawsOnlyThePanelAndWhatIsOverIt)
{
    auto& dev = RenderDevice::Get();
    if (dev.IsSoftware())
        GTEST_SKIP() << "no GL context here";
    auto dot = SolidTexture(8, 8, {255, 255, 255, 200});
    auto quad = [&](const Texture* t, float x, float y, float w, float h, Color c)
    {
        const Vertex v[4] = {{x, y, c.r, c.g, c.b, c.a, 0, 0},
                             {x + w, y, c.r, c.g, c.b, c.a, 1, 0},
                             {x + w, y + h, c.r, c.g, c.b, c.a, 1, 1},
                             {x, y + h, c.r, c.g, c.b, c.a, 0, 1}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        dev.DrawGeometry(t, v, 4, idx, 6);
    };
    // The page: four blended tiles and a button that moves until frame 6.
    auto page = [&](int f)
    {
        dev.Clear({0.9f, 0.85f, 0.8f, 1});
        for (int i = 0; i < 4; ++i)
            quad(dot.get(), 10.0f + 260.0f * static_cast<float>(i % 2), 10.0f + 470.0f * static_cast<float>(i / 2), 250,
                 460, {0.3f + 0.2f * static_cast<float>(i), 0.5f, 0.7f, 0.9f});
        quad(dot.get(), 40.0f + 4.0f * static_cast<float>(std::min(f, 6)), 40, 60, 60, {1, 0.2f, 0.2f, 1});
    };
    auto frame = [&](int f)
    {
        page(f);
        quad(nullptr, 0, 0, 540, 960, {0.12f, 0.06f, 0.04f, 0.07f * static_cast<float>(f + 1)}); // the panel
        quad(dot.get(), 170, 380, 200, 200, {1, 0.9f, 0.3f, 0.8f});                              // the popup
        dev.Present();
    };
    const int64_t screen = 540 * 960;
    page(0);
    dev.Present();
    for (int f = 0; f < 10; ++f)
    {
        frame(f);
        const auto& st = dev.lastFrameStats();
        EXPECT_STREQ(st.how, "under") << "frame " << f;
        EXPECT_LT(st.filled, screen + screen / 4) << "frame " << f << ": the page drawn again under the panel";
        if (f == 3 || f == 9)
        {
            const Image shown = dev.ReadPixels();
            dev.Invalidate();
            frame(f);
            EXPECT_EQ(dev.lastFrameRedrawn(), 1);
            EXPECT_TRUE(dev.ReadPixels().rgba == shown.rgba) << "frame " << f << ": not what the whole frame shows";
        }
    }
}

// Pictures are drawn for less where that shows the same: blended ones only over their texels
// that show, the even middle of one (a panel's flat inside) in its colour without the texture.
// Each must look as its near-copy that allows neither does (upright, mirrored, turned, a quad
// over see-through texels only, several quads in one call).
TEST_F(DrawTest, PicturesDrawnForLessLookTheSame)
{
    auto& dev = RenderDevice::Get();
    if (dev.IsSoftware())
        GTEST_SKIP() << "no GL context here";
    struct Case
    {
        const char* what;
        int x0, y0, x1, y1; // the texels that show
        bool even;          // those are all one colour
        bool glyphs;        // columns 18 to 21 see-through: two glyphs apart
        int tweak;          // the byte of the near-copy that differs by one; -1: its top row all but shows
    };
    const Case cases[] = {
        {"see-through margins", 14, 9, 27, 21, false, false, -1},
        {"glyphs apart", 6, 4, 34, 26, false, true, -1},
        {"an even middle", 0, 0, 40, 30, true, false, (15 * 40 + 20) * 4}, // the middle texel
        {"both", 10, 5, 30, 25, true, false, -1},
    };
    auto backdrop = SolidTexture(4, 4, {30, 160, 90, 255});
    auto draw = [&](const Texture* t)
    {
        dev.Clear(Color::Black());
        const Vertex bg[4] = {{0, 0, 1, 1, 1, 1, 0, 0},
                              {540, 0, 1, 1, 1, 1, 1, 0},
                              {540, 960, 1, 1, 1, 1, 1, 1},
                              {0, 960, 1, 1, 1, 1, 0, 1}};
        const int idx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        dev.DrawGeometry(backdrop.get(), bg, 4, idx, 6);
        Vertex v[8];
        // Upright at a fractional place, mirrored across (u runs right to left), and beside it one
        // over the corner texels only, in one call.
        const float x = 40.3f, y = 60.7f, w = 200.5f, h = 150.25f;
        v[0] = {x, y, 1, 0.8f, 0.9f, 0.9f, 1, 0}, v[1] = {x + w, y, 1, 0.8f, 0.9f, 0.9f, 0, 0};
        v[2] = {x + w, y + h, 1, 0.8f, 0.9f, 0.9f, 0, 1}, v[3] = {x, y + h, 1, 0.8f, 0.9f, 0.9f, 1, 1};
        v[4] = {300, 60, 1, 1, 1, 1, 0, 0}, v[5] = {400, 60, 1, 1, 1, 1, 0.2f, 0};
        v[6] = {400, 160, 1, 1, 1, 1, 0.2f, 0.2f}, v[7] = {300, 160, 1, 1, 1, 1, 0, 0.2f};
        dev.DrawGeometry(t, v, 8, idx, 12);
        // Turned.
        const float cx = 270, cy = 600, cs = std::cos(0.7f), sn = std::sin(0.7f);
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            const float dx = corner[i][0] * 180, dy = corner[i][1] * 130;
            v[i] = {cx + dx * cs - dy * sn,         cy + dx * sn + dy * cs,        1, 1, 1, 0.8f,
                    corner[i][0] > 0 ? 1.0f : 0.0f, corner[i][1] > 0 ? 1.0f : 0.0f};
        }
        dev.DrawGeometry(t, v, 4, idx, 6);
        // Middles, as a nine-sliced panel draws them: one over the even texels with a texel to
        // spare, one reaching within two texels of the edge.
        auto middle = [&](int q, float x0, float y0, float u0, float u1, float v0, float v1)
        {
            v[q * 4 + 0] = {x0, y0, 1, 1, 1, 1, u0, v0}, v[q * 4 + 1] = {x0 + 150, y0, 1, 1, 1, 1, u1, v0};
            v[q * 4 + 2] = {x0 + 150, y0 + 120, 1, 1, 1, 1, u1, v1}, v[q * 4 + 3] = {x0, y0 + 120, 1, 1, 1, 1, u0, v1};
        };
        middle(0, 30, 780, 4.0f / 40, 36.0f / 40, 4.0f / 30, 26.0f / 30);
        middle(1, 300, 780, 1.5f / 40, 20.0f / 40, 1.5f / 30, 20.0f / 30);
        dev.DrawGeometry(t, v, 8, idx, 12);
        dev.Present();
        return dev.ReadPixels();
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> px(40 * 30 * 4, 0);
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x)
            {
                uint8_t* p = &px[(y * 40 + x) * 4];
                if (c.glyphs && ((x >= 18 && x < 22) || (x >= 22 && y < 12)))
                    continue;
                const bool flat = c.even && x > c.x0 + 2 && x < c.x1 - 3 && y > c.y0 + 2 && y < c.y1 - 3;
                p[0] = static_cast<uint8_t>(flat ? 240 : x * 9), p[1] = static_cast<uint8_t>(flat ? 200 : y * 11);
                p[2] = 200, p[3] = static_cast<uint8_t>(flat ? 210 : 120 + x * 4);
            }
        auto cheap = Texture::Create(40, 30, px.data(), "cheap");
        if (c.tweak >= 0)
            px[static_cast<size_t>(c.tweak)] ^= 1;
        else
            for (int x = 0; x < 40; ++x)
                px[static_cast<size_t>(x) * 4 + 3] = std::max<uint8_t>(px[static_cast<size_t>(x) * 4 + 3], 1);
        auto near = Texture::Create(40, 30, px.data(), "near-copy");
        const Image a = draw(cheap.get()), b = draw(near.get());
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        int worst = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
        EXPECT_LE(worst, 2) << c.what;
        const Px ground{30, 160, 90, 255};
        EXPECT_TRUE(PixelAt(a, 140, 135) != ground || PixelAt(a, 100, 135) != ground)
            << c.what << ": the picture shows";
    }
}

// Both renderers: an unchanged frame is not drawn again, and the output still shows it; a moved
// sprite, new pixels in a texture or a read-back mid-frame make the frame draw.
struct UnchangedFrames : OnEachRenderer
{
};

TEST_P(UnchangedFrames, AreSkippedAndStillShown)
{
    auto& dev = RenderDevice::Get();
    auto tex = SolidTexture(96, 96, {255, 0, 0, 255});
    SpriteRenderer* s = AddSprite("red", tex, {0, 0, 0}, 96);
    EXPECT_EQ(PixelAt(RenderAndRead(), 270, 480), kRed);
    Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(dev.lastFrameSkipped());
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 270, 480), kRed) << "the skipped frame still shows";

    s->transform()->SetPosition({2, 0, 0});
    Engine::Get().Step(1.0f / 60);
    EXPECT_FALSE(dev.lastFrameSkipped());
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 270, 480), kBlue);

    // Green with one blue corner: not one plain colour, so it is drawn from the texture (a plain
    // one is drawn from its colour, which the frame holds).
    std::vector<uint8_t> green(96 * 96 * 4);
    for (size_t i = 0; i < green.size(); i += 4)
        green[i + 1] = green[i + 3] = 255;
    green[1] = 0, green[2] = 255;
    ASSERT_TRUE(tex->SetPixels(96, 96, green.data()));
    s->transform()->SetPosition({0, 0, 0});
    Engine::Get().Step(1.0f / 60);
    Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(dev.lastFrameSkipped());
    ASSERT_TRUE(tex->SetPixels(96, 96, green.data())); // the same pixels again still count as new
    Engine::Get().Step(1.0f / 60);
    EXPECT_FALSE(dev.lastFrameSkipped());
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 270, 480), kGreen);

    // A read-back in the middle of a frame sends what is recorded; the frame then draws on.
    dev.Clear(Color::Black());
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 270, 480), kBlack);
    dev.FillRect({0, 0, 540, 960}, Color::White());
    dev.Present();
    EXPECT_FALSE(dev.lastFrameSkipped());
    EXPECT_EQ(PixelAt(dev.ReadPixels(), 270, 480), kWhite);
    EXPECT_GE(dev.framesSkipped(), 2);
}

INSTANTIATE_TEST_SUITE_P(Renderers, UnchangedFrames, ::testing::Values(RendererChoice::Auto, RendererChoice::Software),
                         [](const auto& test) { return test.param == RendererChoice::Auto ? "gl" : "software"; });

TEST(TextureLoad, MissingFilesAndBadSizesGiveNull)
{
    SetLogEcho(false);
    EXPECT_EQ(Texture::Load("Textures/definitely_not_here.png"), nullptr);
    const uint8_t px[4] = {};
    EXPECT_EQ(Texture::Create(0, 4, px), nullptr);
    EXPECT_EQ(Texture::Create(4, 4, nullptr), nullptr);
    SetLogEcho(true);
}

TEST(TouchEvents, MouseAndFingersBecomeTouchesFromTheBottomLeft)
{
    Input::Reset();
    TouchEvents t;
    t.SetOutput(1080, 1920, 2, 2); // a high-DPI window of 540 x 960 points
    t.MouseDown(10, 20);
    t.MouseDown(99, 99); // already down: no second Began
    t.FingerDown(77, 0.5f, 0.25f);
    t.FingerDown(78, 0, 1);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 3);
    struct Expect
    {
        int id;
        Vector2 pos;
    };
    const Expect expected[] = {{0, {20, 1880}}, {1, {540, 1440}}, {2, {0, 0}}};
    for (int i = 0; i < 3; ++i)
    {
        Touch touch = Input::GetTouch(i);
        EXPECT_EQ(touch.fingerId, expected[i].id);
        EXPECT_EQ(touch.phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(touch.position.x, expected[i].pos.x) << i;
        EXPECT_FLOAT_EQ(touch.position.y, expected[i].pos.y) << i;
    }

    // Finger 1 lifts; the next finger down takes the free id 1; unknown fingers are ignored.
    t.FingerUp(77, 0.5f, 0.25f);
    t.FingerMove(12345, 0.1f, 0.1f);
    t.FingerUp(12345, 0.1f, 0.1f);
    Input::BeginFrame();
    t.FingerDown(90, 0.1f, 0.9f);
    t.MouseMove(15, 20);
    Input::BeginFrame();
    Touch fresh{}, mouse{};
    for (int i = 0; i < Input::touchCount(); ++i)
    {
        if (Input::GetTouch(i).fingerId == 1)
            fresh = Input::GetTouch(i);
        if (Input::GetTouch(i).fingerId == 0)
            mouse = Input::GetTouch(i);
    }
    EXPECT_EQ(fresh.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(fresh.position.x, 108);
    EXPECT_EQ(mouse.phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(mouse.position.x, 30);

    t.CancelAll();
    EXPECT_EQ(t.fingersDown(), 0);
    Input::BeginFrame();
    for (int i = 0; i < Input::touchCount(); ++i)
        EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Canceled);
    Input::Reset();
}
