// The UI at its busiest: a level list of 8 blocks x 16 levels (each a framed picture, a number
// and three stars) in a clipped scroll view, over a home page of buttons. One headless frame at
// 540x960 (touch handling, layout, drawing), and the touch picking alone.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEffects.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace eng;

namespace
{

// All bytes are 255, an opaque white square, so the colour set on the image is the colour seen. A
// border that is not zero makes Img draw it sliced.
SpritePtr WhiteSprite(SpriteBorder border = {})
{
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    return Sprite::Create(Texture::Create(32, 32, px.data(), "white"), Rect{0, 0, 32, 32}, {0.5f, 0.5f}, 100, border);
}

// The sprite must not be null, as its border is read here. The image is returned so that callers
// can turn its touches off.
UiImage* Img(RectTransform* rt, const SpritePtr& s, Color c)
{
    auto* i = rt->gameObject()->AddComponent<UiImage>();
    i->sprite = s;
    i->color = c;
    if (!s->border().IsZero())
        i->type = ImageType::Sliced;
    return i;
}

// Set by BuildScene and used by BM_UiFrame to stop the list; it points into the loaded scene and
// must not be used after the scene is reset.
ScrollRect* g_scroll = nullptr;

void BuildScene(Scene&)
{
    const SpritePtr frame = WhiteSprite({10, 10, 10, 10});
    const SpritePtr plain = WhiteSprite();

    Canvas* home = CreateCanvas("Home", 1);
    for (int i = 0; i < 6; ++i)
    {
        // Anchored at the bottom centre: buttons 130 tall, one every 160, so 30 stays free between
        // them.
        auto* b = CreateUiObject("HomeButton", home->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                                 {0, 100.0f + i * 160}, {500, 130});
        Img(b, frame, {1, 0.6f, 0.2f, 1});
        b->gameObject()->AddComponent<Button>();
        auto* t = CreateUiObject("Label", b->transform());
        t->Stretch();
        auto* text = t->gameObject()->AddComponent<Text>();
        text->SetText("Button " + std::to_string(i));
        text->alignment = TextAnchor::MiddleCenter;
        t->gameObject()->AddComponent<Outline>();
    }

    Canvas* list = CreateCanvas("LevelList", 2);
    auto* view = CreateUiObject("View", list->transform());
    view->Stretch();
    Img(view, plain, {0.1f, 0.1f, 0.2f, 1});
    view->gameObject()->AddComponent<RectMask2D>();
    g_scroll = view->gameObject()->AddComponent<ScrollRect>();
    g_scroll->horizontal = false;
    // The anchors stretch the content over the view's width, so its size gives only the height: 8
    // * 1340 = 10720. Each block is 1300 tall, which leaves a gap of 40 below it.
    auto* content = CreateUiObject("Content", view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 8 * 1340.0f});
    g_scroll->SetContent(content);
    for (int block = 0; block < 8; ++block)
    {
        // With stretched anchors the width of -60 means 60 less than the content's width.
        auto* panel = CreateUiObject("Block", content->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -1340.0f * block},
                                     {-60, 1300});
        Img(panel, frame, {0.9f, 0.9f, 1, 1});
        for (int i = 0; i < 16; ++i)
        {
            // Four columns, 245 apart, and four rows, 290 apart. Item 5 is in column 1 and row 1,
            // at (275, -410); the last row ends at -1250, still inside the panel.
            auto* item = CreateUiObject("LevelButton", panel->transform(), {0, 1}, {0, 1}, {0, 1},
                                        {30.0f + (i % 4) * 245, -120.0f - (i / 4) * 290}, {220, 260});
            Img(item, frame, Color::White());
            item->gameObject()->AddComponent<Button>();
            auto* pic = CreateUiObject("Picture", item->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20},
                                       {160, 160});
            // Pictures and stars take no touches, so a touch on them falls to the button beneath.
            Img(pic, plain, {0.4f, 0.7f, 0.9f, 1})->raycastTarget = false;
            auto* num =
                CreateUiObject("LevelNumberText", item->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 60});
            auto* t = num->gameObject()->AddComponent<Text>();
            // Numbers run on across the blocks: block 2, item 3 shows 2 * 16 + 3 + 1 = 36.
            t->SetText(std::to_string(block * 16 + i + 1));
            t->alignment = TextAnchor::MiddleCenter;
            for (int s = 0; s < 3; ++s)
            {
                auto* star = CreateUiObject("Star0" + std::to_string(s + 1), item->transform(), {0.5f, 1}, {0.5f, 1},
                                            {0.5f, 1}, {-60.0f + s * 60, -10}, {50, 50});
                Img(star, plain, {1, 0.85f, 0.2f, 1})->raycastTarget = false;
            }
        }
    }
}

// The constructor does all the work. Each benchmark keeps one as a static local, so repeated calls
// by the library reuse the scene instead of building it again; the second benchmark to run loads
// the scene afresh and sets g_scroll again.
struct Setup
{
    Setup()
    {
        SetLogEcho(false);
        RenderDevice::Get().OpenHeadless(540, 960);
        SceneManager::Get().Register("UiBench", BuildScene);
        SceneManager::Get().LoadSceneNow("UiBench");
        auto& hooks = Engine::Get().hooks();
        hooks.input = []
        {
            Input::BeginFrame();
            UiSystem::Update();
        };
        hooks.render = []
        {
            RenderDevice::Get().Clear(Color::Black());
            UiSystem::Render();
            RenderDevice::Get().Present();
        };
        // The first frame carries one-off work such as the initial layout, so it runs before
        // anything is measured.
        Engine::Get().Step(1.0f / 60);
    }
};

void BM_UiFrame(benchmark::State& state)
{
    static Setup setup;
    const bool dragging = state.range(0) != 0;
    float y = 300;
    if (dragging)
        Input::InjectTouch(0, TouchPhase::Began, {270, y});
    for (auto _ : state)
    {
        if (dragging)
        {
            // The finger goes down 7 pixels a frame from 300 until it passes 800, at 804, and then
            // jumps back to 300. The position differs each frame, so the scroll view has a drag to
            // handle each time.
            y = y > 800 ? 300 : y + 7;
            Input::InjectTouch(0, TouchPhase::Moved, {270, y});
        }
        Engine::Get().Step(1.0f / 60);
    }
    if (dragging)
        Input::InjectTouch(0, TouchPhase::Ended, {270, y});
    // One more step lets the UI see the finger lift before the next call. StopMovement then ends
    // any leftover glide, so a run without dragging starts with the list at rest.
    Engine::Get().Step(1.0f / 60);
    g_scroll->StopMovement();
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UiPick(benchmark::State& state)
{
    static Setup setup;
    EventSystem* es = EventSystem::current();
    int i = 0;
    for (auto _ : state)
    {
        // The points walk over the 540x960 screen in a fixed order, so runs can be compared.
        const Vector2 p{static_cast<float>(37 * i % 540), static_cast<float>(53 * i % 960)};
        benchmark::DoNotOptimize(es->Pick(p));
        ++i;
    }
}
BENCHMARK(BM_UiPick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Objects go before the process's static tables do.
    SceneManager::Get().Reset();
    // The device closes last, after the objects that hold its textures.
    RenderDevice::Get().Close();
    return 0;
}
