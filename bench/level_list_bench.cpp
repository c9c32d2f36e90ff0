// The game's own level list, headless at 540x960: opening it from the home page (every block
// panel of the 128 levels and the 3 special blocks built and filled, then its first frame), and
// one frame while a finger drags the normal list.
#include "app/Harness.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "progress/GameClock.h"
#include "screens/LevelListPage.h"
#include "screens/PageHandler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{

std::string DataDir()
{
    static std::string dir = []
    {
        std::string d = (std::filesystem::temp_directory_path() / "tovara-bench-XXXXXX").string();
        return ::mkdtemp(d.data()) ? d : std::string();
    }();
    return dir;
}

// The home scene with the day's reward collected, the level list not yet opened.
bool StartAtHome(Harness& game)
{
    std::string error;
    if (!game.Start({.dataDir = DataDir(), .scene = "HomeScene"}, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    game.Wait(0.5f);
    game.Press("CollectButton");
    game.Wait(1.0f);
    return true;
}

void BM_OpenLevelList(benchmark::State& state)
{
    Harness game;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!StartAtHome(game))
        {
            state.SkipWithError("the game did not start");
            break;
        }
        state.ResumeTiming();
        game::PageHandler::Find()->GotoMenu<game::LevelListPage>();
        game.Frame();
        state.PauseTiming();
        auto* list = game::PageHandler::Find()->GetMenu<game::LevelListPage>();
        if (!list || list->ClassicBlocks().size() != 8 || list->SpecialBlocks().size() != 3)
            state.SkipWithError("the level list is not the game's 8 blocks and 3 special blocks");
        game.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLevelList)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_ScrollingFrame(benchmark::State& state)
{
    Harness game;
    if (!StartAtHome(game))
    {
        state.SkipWithError("the game did not start");
        return;
    }
    game::PageHandler::Find()->GotoMenu<game::LevelListPage>();
    game.Wait(0.5f);
    float y = 200;
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, {270, y});
    game.Frame();
    for (auto _ : state)
    {
        // Up and down over the middle of the list: the content moves every frame.
        y = y > 760 ? 200 : y + 9;
        eng::Input::InjectTouch(0, eng::TouchPhase::Moved, {270, y});
        game.Frame();
    }
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, {270, y});
    game.Frame();
    game.Stop();
}
BENCHMARK(BM_ScrollingFrame)->Unit(benchmark::kMillisecond);
// The same frame with the processor time of every thread: the software GPU draws on threads of
// its own, which the main thread's time above leaves out.
BENCHMARK(BM_ScrollingFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    eng::SetLogEcho(false);
    // One calendar day for every run: the day's reward is the same each time.
    game::GameClock::SetNow(game::GameClock::LocalDate(2026, 5, 4));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(DataDir());
    return 0;
}
