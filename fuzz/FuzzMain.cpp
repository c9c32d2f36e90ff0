// One libFuzzer program; FUZZ_ENTRY names the entry of FuzzEntries.h it runs.
#include "fuzz/FuzzEntries.h"

#include "framework/GameContext.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fw::GameScope game; // each input in a game of its own
    fuzz::FUZZ_ENTRY(data, size);
    return 0;
}
