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

void detail::RegisterSingletonReset(void (*reset)())
{
    // The end of a run (every scene and object removed) is where the next run's services are
    // made afresh.
    if (Resets().empty())
        eng::SceneManager::Get().AddResetListener(&ResetSingletons);
    Resets().push_back(reset);
}

void ResetSingletons()
{
    for (void (*reset)() : Resets())
        reset();
}

} // namespace fw
