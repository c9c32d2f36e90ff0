// One whole cut in the scene: ray casts, the split, both pieces with bodies, colliders and
// textured meshes, for an object with N outline points.
#include "content/LevelObjectFactory.h"
#include "framework/GameContext.h"
#include "gameplay/LevelSlicer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace game;

namespace
{

// The points go round the centre at equal angles with random radii from 1.2 to 1.9, so the outline
// is concave in places but does not cross itself. A fixed seed gives the same shape on each run.
LevelData StarShape(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> radius(1.2f, 1.9f);
    LevelData d;
    d.name = "bench";
    d.texture = "levels/textures/apple.png";
    for (int i = 0; i < n; ++i)
    {
        const float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
        const float r = radius(rng);
        d.outline.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return d;
}

void BM_WholeCutInScene(benchmark::State& state)
{
    fw::GameScope game; // the level's parts live in a game
    const int n = static_cast<int>(state.range(0));
    eng::SetLogEcho(false);
    eng::RenderDevice::Get().OpenHeadless(540, 960);
    auto& sm = eng::SceneManager::Get();
    sm.Reset();
    sm.Register("Bench", [](eng::Scene&) {});
    sm.LoadSceneNow("Bench");
    const LevelData data = StarShape(n, 7);
    eng::GameObject* cutterGo = eng::GameObject::Create("Cutter");
    auto* cutter = cutterGo->AddComponent<LevelSlicer>();
    for (auto _ : state)
    {
        state.PauseTiming();
        eng::GameObject* obj = BuildLevelObject(data, {}, nullptr);
        obj->SetActive(true);
        state.ResumeTiming();
        const bool cut = cutter->Slice({-0.05f, -3, 0}, {0.05f, 3, 0});
        benchmark::DoNotOptimize(cut);
        state.PauseTiming();
        eng::Destroy(obj);
        eng::Lifecycle::FlushDestroyed();
        eng::Physics2D::StepAll(1.0f / 60); // as the frame would: the world settles its bookkeeping
        state.ResumeTiming();
    }
    sm.Reset();
    eng::RenderDevice::Get().Close();
}

} // namespace

BENCHMARK(BM_WholeCutInScene)->Arg(16)->Arg(64)->Arg(400)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
