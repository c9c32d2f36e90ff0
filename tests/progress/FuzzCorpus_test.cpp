// Replays the fuzz corpora through the fuzz targets' own entries, so every build checks the
// seeds and every input the fuzzer once found, without clang. Seeds named "ok-..." must be
// accepted and "bad-..." refused; any other input must only keep the readers' promises.
#include "fuzz/FuzzEntries.h"

#include "platform/core/Log.h"
#include "platform/io/IoLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace
{

using Entry = bool (*)(const std::uint8_t*, std::size_t);

// One fuzz target to replay. The name serves both as the corpus folder and as the test's name, and
// the entry returns whether the reader accepted the bytes.
struct Target
{
    const char* name;
    Entry entry;
};

// A new target needs a row here and a folder of the same name with at least one input. The name
// also has to stay within letters, digits and underscores, which is what GoogleTest allows in a
// parameter name.
const Target kTargets[] = {
    {"fuzz_save_decoder", fuzz::FuzzSaveDecoder},
    {"fuzz_save_record", fuzz::FuzzSaveRecord},
    {"fuzz_level_data", fuzz::FuzzLevelData},
    {"fuzz_catalogue", fuzz::FuzzCatalogue},
    {"fuzz_tag_text", fuzz::FuzzTagText},
    {"fuzz_progress_store", fuzz::FuzzProgressStore},
    {"fuzz_remote_config", fuzz::FuzzRemoteConfig},
    {"fuzz_board_view", fuzz::FuzzBoardView},
    {"fuzz_cross_promotion_list", fuzz::FuzzCrossPromotionList},
};

class FuzzCorpus : public ::testing::TestWithParam<Target>
{
  protected:
    // Broken inputs are replayed on purpose, so the log is silenced for the length of the test.
    // The previous sink is kept and put back in TearDown, since the sink outlives this fixture.
    void SetUp() override
    {
        m_previous = eng::SetIoLogSink([](std::string_view, eng::IoLogKind) {});
        eng::SetLogEcho(false);
    }
    void TearDown() override
    {
        eng::SetLogEcho(true);
        eng::SetIoLogSink(std::move(m_previous));
    }

    eng::IoLogSink m_previous;
};

TEST_P(FuzzCorpus, EveryInputKeepsTheReadersPromises)
{
    const fs::path dir = fs::path(TOVARA_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().name;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            files.push_back(e.path());
    // Directory iteration has no specified order; sorting makes every run replay the inputs in the
    // same order.
    std::sort(files.begin(), files.end());
    // With no files the loop below would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(files.empty()) << "no corpus in " << dir;

    for (const fs::path& file : files)
    {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        // Binary mode keeps the bytes exactly as stored, with no line-end translation.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        bool accepted = false;
        try
        {
            accepted = GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
        catch (const std::exception& e)
        {
            // An entry reports a broken promise by throwing. The remaining files are still
            // replayed, but this one is skipped because `accepted` was never set.
            ADD_FAILURE() << "broken promise: " << e.what();
            continue;
        }
        if (name.starts_with("ok-"))
        {
            EXPECT_TRUE(accepted) << "a sound input was refused";
        }
        else if (name.starts_with("bad-"))
        {
            EXPECT_FALSE(accepted) << "a broken input was accepted";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& test) { return std::string(test.param.name); });

} // namespace
