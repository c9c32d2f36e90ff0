// One libFuzzer program over the leaderboards; FUZZ_ENTRY names the entry of LeaderboardFuzz.h.
#include "fuzz/LeaderboardFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FUZZ_ENTRY(data, size);
    return 0;
}
