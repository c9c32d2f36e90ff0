// Touch picking on a page of 128 level buttons (8 blocks of 16 in a column, each with three
// stars and a number that take no touches) over a home page of 6 buttons: the plain graphic
// raycaster against the enlarged-target picker, alone and through the central set. And
// parsing a tag text of 200 lines (the cross-promotion list's size many times over).
#include "framework/GameContext.h"
#include "framework/TagFile.h"
#include "screens/RadiusPicker.h"
#include "screens/RadiusPickerSet.h"
#include "screens/TouchRadius.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace eng;

namespace
{

// Decides how both pages are built and picked. BM_Pick stores its argument here before it loads
// the scene, since Build, PageCanvas and Button read it as they create objects; changing it later
// would not convert a page already built. The timed loop then only asks the current EventSystem
// for picks. BM_TagParse shares none of this state.
int g_mode = 0; // 0 graphic raycaster, 1 radius pickers, 2 radius pickers through the set

Canvas* PageCanvas(const std::string& name, int order)
{
    if (g_mode == 0)
        return CreateCanvas(name, order);
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    go->AddComponent<CanvasScaler>();
    go->AddComponent<game::RadiusPicker>();
    return c;
}

void Button(Transform* parent, Vector2 pos, Vector2 size)
{
    // Positions count from the parent's top left corner, so a negative y goes down the page.
    auto* b = CreateUiObject("Button", parent, {0, 1}, {0, 1}, {0, 1}, pos, size);
    b->gameObject()->AddComponent<UiImage>();
    if (g_mode != 0)
        b->gameObject()->AddComponent<game::TouchRadius>();
    for (int s = 0; s < 4; ++s)
    {
        // The four offsets are -60, -20, 20 and 60, so the 40-wide images sit edge to edge,
        // centred in the button.
        auto* deco =
            CreateUiObject("Deco", b->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-60.0f + s * 40, -10}, {40, 40});
        deco->gameObject()->AddComponent<UiImage>()->raycastTarget = false;
    }
}

void Build(Scene&)
{
    Canvas* home = PageCanvas("Home", 1);
    for (int i = 0; i < 6; ++i)
        Button(home->transform(), {290, -1200.0f - i * 110}, {500, 100});
    Canvas* list = PageCanvas("List", 2);
    // Four columns by 32 rows, the row coming from integer division: i = 5 is column 1, row 1, at
    // {290, -78}. The last row ends at 1868, within the 1920 height.
    for (int i = 0; i < 128; ++i)
        Button(list->transform(), {30.0f + (i % 4) * 260, -20.0f - (i / 4) * 58}, {220, 50});
    if (g_mode == 2)
        GameObject::Create("Pickers")->AddComponent<game::RadiusPickerSet>();
}

void BM_Pick(benchmark::State& state)
{
    fw::GameScope game; // the pickers' set registers in a game
    SetLogEcho(false);
    g_mode = static_cast<int>(state.range(0));
    UiScreen::SetSizeOverride(1080, 1920);
    SceneManager::Get().Reset();
    SceneManager::Get().Register("PickBench", Build);
    SceneManager::Get().LoadSceneNow("PickBench");
    Engine::Get().hooks() = {};
    Engine::Get().hooks().input = []
    {
        Input::BeginFrame();
        UiSystem::Update();
    };
    // One frame runs the input hook above, so the UI has been updated once before the first timed
    // pick.
    Engine::Get().Step(1.0f / 60);
    EventSystem* es = EventSystem::current();
    int i = 0, hits = 0;
    for (auto _ : state)
    {
        // The steps share no factor with the screen size, so the points spread over the whole page
        // and every mode gets the same sequence; i = 30 gives {30, 1590}.
        const Vector2 p{static_cast<float>(37 * i % 1080), static_cast<float>(53 * i % 1920)};
        hits += es->Pick(p) != nullptr;
        ++i;
    }
    state.counters["hit%"] = 100.0 * hits / std::max(1, i);
    SceneManager::Get().Reset();
}
BENCHMARK(BM_Pick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TagParse(benchmark::State& state)
{
    std::string text = "Apps list\n{\n";
    for (int i = 0; i < 40; ++i)
        text += "  App" + std::to_string(i) + "\n  {\n    Name \"Game " + std::to_string(i) +
                "\" // title\n    Icon (0.5, 1, 2.25)\n    Color [255 128 0 255]\n  }\n";
    text += "}\n";
    size_t lines = 0;
    for (auto _ : state)
    {
        fw::TagFile f;
        // A true result means failure here.
        if (f.LoadFromData(text))
            state.SkipWithError("the text did not parse");
        // Adds up the root's m_dirs, not lines of text; the sum gives the parsed result a use, so
        // the work is not optimized away.
        lines += f.m_root.m_dirs.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_TagParse)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SceneManager::Get().Reset();
    return 0;
}
