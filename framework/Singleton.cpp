#include "framework/Singleton.h"

namespace fw
{

namespace
{
std::vector<void (*)()>& Resets()
{
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

void detail::RegisterSingletonReset(void (*reset)()) { Resets().push_back(reset); }

void ResetSingletons()
{
    for (void (*reset)() : Resets())
        reset();
}

} // namespace fw
