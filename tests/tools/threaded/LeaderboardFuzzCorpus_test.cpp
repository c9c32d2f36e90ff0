// The leaderboard fuzz targets' committed inputs (fuzz/corpus/fuzz_leaderboard_*) through the
// same entries the fuzzer runs, so an input that once broke the book or the server keeps being
// checked in every build.
#include "fuzz/LeaderboardFuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{

TEST(LeaderboardFuzzCorpus, EveryCommittedInputIsHandled)
{
    const struct
    {
        const char* name;
        bool (*entry)(const std::uint8_t*, std::size_t);
    } targets[] = {{"fuzz_leaderboard_book", fuzz::FuzzLeaderboardBook},
                   {"fuzz_leaderboard_request", fuzz::FuzzLeaderboardRequest}};
    for (const auto& t : targets)
    {
        const fs::path dir = fs::path(TOVARA_SOURCE_DIR) / "fuzz" / "corpus" / t.name;
        int files = 0;
        for (const auto& e : fs::directory_iterator(dir))
        {
            std::ifstream f(e.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(f), {}};
            EXPECT_NO_THROW(t.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) << e.path();
            ++files;
        }
        EXPECT_GT(files, 0) << "no corpus in " << dir;
    }
}

} // namespace
