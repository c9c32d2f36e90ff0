// Cost of writing and reading the whole save record of a player who opened every level: all
// 128 normal levels and three special blocks, through the encrypted save file (JSON, DES,
// Base64, atomic replace with fsync).
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "progress/SaveData.h"
#include "progress/SaveFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

using namespace game;

namespace
{

// The values are computed from the indices alone, so each run writes the same record. The third
// value of a level runs from 45.0 to 49.9, and the three groups hold 8, 8 and 9 entries, 25 in
// all.
SaveData FullRecord()
{
    SaveData d;
    for (int i = 0; i < 128; ++i)
        d.m_levelSaveData.push_back(LevelSaveData{i, 1 + i % 3, 45.0f + static_cast<float>(i % 50) * 0.1f, false});
    const int sizes[] = {8, 8, 9};
    for (int g = 0; g < 3; ++g)
    {
        GroupSaveData group{{}, g};
        for (int i = 0; i < sizes[g]; ++i)
            group.m_list.push_back(LevelSaveData{i, 2, 48.5f, false});
        d.m_challengeSaveData.push_back(group);
    }
    d.m_bestFireModeScore = 57;
    d.m_currentLevel = 127;
    d.m_freeHint = 3;
    d.m_tutOneHandShown = d.m_tutTwoHandShown = true;
    return d;
}

// A text passes when the whole of it parses as a record, not on a look at its start.
bool IsRecord(const std::string& json) { return SaveData::FromJson(json).has_value(); }

// Gives a benchmark a data directory of its own for as long as it lives. It must be declared
// before the first Save or Load, since both work in the engine's data directory.
struct TempDataDir
{
    std::filesystem::path dir;
    TempDataDir()
    {
        // mkdtemp writes the final name over the X's, so the string has to be modifiable.
        std::string templ = (std::filesystem::temp_directory_path() / "tovara-save-bench-XXXXXX").string();
        if (::mkdtemp(templ.data()))
            dir = templ;
        eng::SetDataDir(dir.string());
        eng::SetLogEcho(false);
    }
    ~TempDataDir()
    {
        eng::SetDataDir("");
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_SaveFullRecord(benchmark::State& state)
{
    TempDataDir tmp;
    const SaveData d = FullRecord();
    for (auto _ : state)
    {
        // ToJson is called inside the loop, so building the text is part of the measured time.
        eng::IoResult r = game::SaveFile::Save(d.ToJson(), {}, IsRecord);
        if (!r)
        {
            state.SkipWithError(r.error.c_str());
            break;
        }
    }
    state.counters["json_bytes"] = static_cast<double>(d.ToJson().size());
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state)
{
    TempDataDir tmp;
    // Written once, outside the timed loop; each iteration then reads the same file.
    game::SaveFile::Save(FullRecord().ToJson());
    for (auto _ : state)
    {
        auto text = game::SaveFile::Load({}, IsRecord);
        // A failed load becomes an empty optional, so one test below covers a failed read, a
        // failed parse and a wrong level count.
        auto d = text ? SaveData::FromJson(*text) : std::nullopt;
        if (!d || d->m_levelSaveData.size() != 128)
        {
            state.SkipWithError("the record did not read back");
            break;
        }
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
