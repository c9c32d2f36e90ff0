// One frame of the endless run against one frame of the level run, the real game headless:
//   Fire    the run at a score: 63, an object of the highest bands moving at the highest speed
//           factor (1.25); 0, a first object, still; with the run's display over it (score,
//           time bar, time text, progress);
//   Classic a level whose object moves, waiting for the swipe.
// Arguments: the output height (960: 540x960, 1920: 1080x1920). Wall time: the software GPU
// draws on threads of its own. Fire's second argument: the score.
#include "app/Harness.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/LevelController.h"
#include "gameplay/PlayState.h"
#include "platform/core/Log.h"
#include "platform/core/StateReport.h"
#include "progress/ProgressStore.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{

using nlohmann::json;

std::string TempDir()
{
    std::string dir = (std::filesystem::temp_directory_path() / "tovara-fire-bench-XXXXXX").string();
    return ::mkdtemp(dir.data()) ? dir : std::string();
}

constexpr int kMovingLevel = 32; // the first level whose object moves (from side to side)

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
}

void Measure(Harness& game, benchmark::State& state)
{
    for (auto _ : state)
        game.Frame();
}

void BM_FireFrame(benchmark::State& state)
{
    const std::string dir = TempDir();
    {
        Harness game;
        Start(game, dir, static_cast<int>(state.range(0)), "IngameScene", state);
        game::ProgressStore::Get().SetFireModeScore(0);
        game::LevelController* level = game::LevelController::I();
        if (!level)
        {
            state.SkipWithError("no level controller");
            return;
        }
        // A run far on: the objects of the top bands, as fast as they ever move.
        game::PlayState& play = game::PlayState::Current();
        level->StartFireMode();
        game.Wait(1);
        play.fire.m_score = static_cast<int>(state.range(1));
        level->RenewObj();
        play.fire.Revive(); // the bar waits for a swipe, so the object never times out
        play.extraSpeedFactor = game::EndlessDifficulty::SpeedFactorForScore(play.fire.m_score);
        if (!RunUntil(game, 3, [](const json& s) { return s["fire"].is_object() && s["object"].is_object(); }))
        {
            state.SkipWithError("no object in the endless run");
            return;
        }
        game.Wait(1.5f); // it slides in
        const json f = State()["fire"];
        state.SetLabel("band " + f["band"].dump() + ", speed " + f["speedFactor"].dump());
        Measure(game, state);
    }
    std::filesystem::remove_all(dir);
}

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
        game::LevelController::PlayLevel({2, kMovingLevel, false});
        game.Wait(2.5f); // it slides in
        const json level = State()["level"];
        state.SetLabel("level " + level["id"].dump());
        Measure(game, state);
    }
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_ClassicFrame)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FireFrame)
    ->Args({960, 0})
    ->Args({960, 63})
    ->Args({1920, 0})
    ->Args({1920, 63})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

BENCHMARK_MAIN();
