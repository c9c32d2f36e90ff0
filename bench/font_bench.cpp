// What the Japanese, Korean and Chinese fallback faces cost: reading the game's face alone and
// with its two fallbacks (the start-up pays this once), and measuring and drawing a new run of
// text (a label the first time it shows) in English, in Russian and in Japanese, where each
// kanji and kana comes from a fallback face.
#include "platform/render/RenderDevice.h"
#include "platform/ui/Font.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace eng;

namespace
{

void BM_LoadFont(benchmark::State& state)
{
    const bool fallbacks = state.range(0) != 0;
    for (auto _ : state)
    {
        FontPtr f = Font::Load("fonts/Comfortaa-Regular.ttf", "fonts/Comfortaa-Bold.ttf");
        if (fallbacks &&
            !(f->AddFallback("fonts/NotoSansCJK-Regular-Subset.otf", "fonts/NotoSansCJK-Bold-Subset.otf") &&
              f->AddFallback("fonts/NotoSansCJKjp-Regular-Subset.otf", "fonts/NotoSansCJKjp-Bold-Subset.otf")))
        {
            state.SkipWithError("the fallback faces cannot be read");
            break;
        }
        benchmark::DoNotOptimize(f.get());
    }
    state.SetLabel(fallbacks ? "with the two fallbacks" : "the rounded face alone");
}
BENCHMARK(BM_LoadFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A run never seen before: measured and drawn at a label's size.
void BM_NewRun(benchmark::State& state)
{
    static const char* const texts[] = {"Cut it into two equal halves!", "Разрежь на две равные половины!",
                                        "ぴったり半分に切ろう！"};
    const char* text = texts[state.range(0)];
    const FontPtr& f = Font::Default();
    long n = 0;
    for (auto _ : state)
    {
        // A new string each time, so neither the widths nor the pictures come from the cache.
        const std::string s = std::string(text) + std::to_string(n++);
        benchmark::DoNotOptimize(f->Advance(s, 64, true));
        benchmark::DoNotOptimize(f->RenderRun(s, 64, true).get());
    }
    state.SetLabel(state.range(0) == 0 ? "English" : state.range(0) == 1 ? "Russian" : "Japanese");
}
BENCHMARK(BM_NewRun)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    RenderDevice::Get().OpenHeadless(64, 64); // textures need a device
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
