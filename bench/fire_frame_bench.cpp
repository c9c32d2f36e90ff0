// One frame of the endless run against one frame of the level run, the real game headless:
//   Fire    the run at a score: 63, an object of the highest bands moving at the highest speed
//           factor (1.25), its time bar running down, over and over; 0, a first object, still,
//           waiting for the first swipe; with the run's display over it (score, time bar, time
//           text, progress);
//   Classic a level whose object moves, waiting for the swipe: 32, the first that moves (from
//           side to side); 111, one that moves as the top bands' objects do (both ways, swaying
//           and turning).
//   FireBare the run at 63 as above with its display hidden: the rest of the frame (the object,
//           its motion, the play field) against the classic frame's, so what the display adds
//           (a bar that changes colour every frame and pops at each tick, a clock counting
//           sixtieths) stands apart.
// Arguments: the output height (960: 540x960, 1920: 1080x1920). Wall time: the software GPU
// draws on threads of its own. Second argument: Fire's score, Classic's level.
#include "app/Harness.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/FireModeDisplay.h"
#include "gameplay/LevelController.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateReport.h"
#include "platform/render/RenderDevice.h"
#include "progress/ProgressStore.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <time.h>
#include <unistd.h>

namespace
{

using nlohmann::json;

std::string TempDir()
{
    std::string dir = (std::filesystem::temp_directory_path() / "tovara-fire-bench-XXXXXX").string();
    return ::mkdtemp(dir.data()) ? dir : std::string();
}

constexpr uint32_t kSeed = 12;
constexpr int kMovingLevel = 32;     // the first level whose object moves (from side to side)
constexpr int kTopMotionLevel = 111; // moves both ways, sways and turns, as the top bands do

json State() { return eng::StateReport::Get().Build(); }

bool RunUntil(Harness& game, float seconds, bool (*done)(const json&))
{
    for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
    {
        game.Frame();
        if (done(State()))
            return true;
    }
    return false;
}

void Start(Harness& game, const std::string& dir, int h, const char* scene, benchmark::State& state)
{
    eng::SetLogEcho(false);
    std::string error;
    if (!game.Start(
            {.headless = true, .width = h * 9 / 16, .height = h, .dataDir = dir, .scene = scene, .noVideo = true},
            error))
        state.SkipWithError(("cannot start the game: " + error).c_str());
    eng::Random::Seed(kSeed); // the same objects, moving the same way, run after run
}

double ProcessCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Also reports the CPU time of the whole process per frame (all its threads), the share of the
// output each frame draws again (the headless output keeps its pixels and redraws only what
// changed) and how many frames were skipped as unchanged.
// `everyFrame` runs before each frame (untimed work of the scenario).
template <class EveryFrame> void Measure(Harness& game, benchmark::State& state, EveryFrame everyFrame)
{
    const eng::RenderDevice& device = eng::RenderDevice::Get();
    double redrawn = 0;
    const long skipped = device.framesSkipped();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
    {
        everyFrame();
        game.Frame();
        redrawn += device.lastFrameRedrawn();
    }
    // The work of every thread, the software GPU's too: on a busy machine it varies less than the
    // wall time.
    state.counters["cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000, benchmark::Counter::kAvgIterations);
    state.counters["redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
    state.counters["skipped"] =
        benchmark::Counter(static_cast<double>(device.framesSkipped() - skipped), benchmark::Counter::kAvgIterations);
}

void FireFrame(benchmark::State& state, bool display)
{
    const std::string dir = TempDir();
    {
        Harness game;
        Start(game, dir, static_cast<int>(state.range(0)), "IngameScene", state);
        game::ProgressStore::Get().SetFireModeScore(0);
        game::LevelController* level = game::LevelController::Find();
        if (!level)
        {
            state.SkipWithError("no level controller");
            return;
        }
        // A run far on: the objects of the top bands, as fast as they ever move.
        game::PlayState& play = game::PlayState::Get();
        level->StartFireMode();
        game.Wait(1);
        play.fire.ResumeAt(static_cast<int>(state.range(1)));
        level->RenewObj();
        play.extraSpeedFactor = game::EndlessDifficulty::SpeedFactorForScore(play.fire.GetScore());
        if (!RunUntil(game, 3, [](const json& s) { return s["fire"].is_object() && s["object"].is_object(); }))
        {
            state.SkipWithError("no object in the endless run");
            return;
        }
        game.Wait(1.5f); // it slides in
        const json f = State()["fire"];
        const game::CuttableObject* live = level->GetCurrentObj();
        state.SetLabel((live ? live->gameObject()->name() + ", " : "") + "band " + f["band"].dump() + ", speed " +
                       f["speedFactor"].dump());
        // The bar runs down as in play (its colour, its ticks, the time text); it starts again
        // as for a next object before the time runs out.
        if (play.fire.GetScore() > 0)
            play.fire.OnStart();
        if (!display)
        {
            game::FireModeDisplay* shown = game::FireModeDisplay::Find();
            if (!shown || !shown->Retire())
            {
                state.SkipWithError("no run display to hide");
                return;
            }
            game.Frame();
        }
        game::TimeBar& bar = play.fire.timeBar;
        Measure(game, state,
                [&]
                {
                    if (play.fire.GetScore() > 0 && bar.countDown().timeUsed() > game::TimeBar::OBJECT_TIME - 0.1f)
                        play.fire.StartNextObject();
                });
    }
    std::filesystem::remove_all(dir);
}

void BM_FireFrame(benchmark::State& state) { FireFrame(state, true); }
void BM_FireFrameBare(benchmark::State& state) { FireFrame(state, false); }

void BM_ClassicFrame(benchmark::State& state)
{
    const std::string dir = TempDir();
    {
        Harness game;
        Start(game, dir, static_cast<int>(state.range(0)), "IngameScene", state);
        // A level whose object moves, played by someone past the tutorials.
        game.Wait(1);
        game::ProgressStore& store = game::ProgressStore::Get();
        store.SetTutorialShown(1, false);
        store.SetTutorialShown(2, false);
        const int id = static_cast<int>(state.range(1));
        game::LevelController::Find()->PlayLevel({id / 16, id, false});
        game.Wait(2.5f); // it slides in
        const json level = State()["level"];
        state.SetLabel("level " + level["id"].dump());
        Measure(game, state, [] {});
    }
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_ClassicFrame)
    ->Args({960, kMovingLevel})
    ->Args({960, kTopMotionLevel})
    ->Args({1920, kMovingLevel})
    ->Args({1920, kTopMotionLevel})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_FireFrame)
    ->Args({960, 0})
    ->Args({960, 63})
    ->Args({1920, 0})
    ->Args({1920, 63})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_FireFrameBare)
    ->Args({960, 63})
    ->Args({1920, 63})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

BENCHMARK_MAIN();
