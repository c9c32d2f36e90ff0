// Frames of the whole game (headless, the first scene) while a download is under way whose
// server takes 2 s to answer, against frames with nothing downloading. Each iteration is one
// frame; p50 and p99 frame times are reported as counters. The server runs on 127.0.0.1.
#include "app/Harness.h"
#include "platform/core/Log.h"
#include "platform/io/Web.h"
#include "support/HttpTestServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace
{

void Frames(benchmark::State& state)
{
    const bool downloading = state.range(0) == 1;
    eng::SetLogEcho(false);
    testsupport::HttpTestServer server;
    // A video-sized answer that starts after 2 s.
    server.Set("/slow", {.contentType = "video/mp4", .delayMs = 2000, .generatedBytes = 4u * 1024 * 1024});
    std::string dir = (std::filesystem::temp_directory_path() / "tovara-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    Harness game;
    std::string error;
    if (!game.Start({.headless = true, .dataDir = dir}, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    game.Frames(30); // past the start-up
    int finished = 0;
    std::function<void(const eng::WebResponse&)> again;
    again = [&](const eng::WebResponse&)
    {
        ++finished;
        if (finished < 20) // bounded: at most 20 requests
            eng::Web::Get().Download(server.Url("/slow"), again);
    };
    if (downloading)
        eng::Web::Get().Download(server.Url("/slow"), again);

    std::vector<double> ms;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, std::size_t(q * ms.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["downloads_done"] = finished;
    game.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace

// 600 frames is 10 s at 60 frames a second: several slow answers end inside the run.
BENCHMARK(Frames)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
