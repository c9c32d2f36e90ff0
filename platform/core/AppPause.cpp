/*
 * Keeps one process-wide paused flag and calls the subscribed listeners, in order of subscription,
 * when Set changes it.
 */
#include "platform/core/AppPause.h"

#include <utility>
#include <vector>

namespace eng
{
namespace
{
struct State
{
    bool paused = false;
    int nextId = 0;
    std::vector<std::pair<int, AppPause::Listener>> listeners;
};

State& S()
{
    static State s;
    return s;
}
} // namespace

int AppPause::Subscribe(Listener listener)
{
    // Ids start at 1, so 0 can stand for no subscription.
    S().listeners.push_back({++S().nextId, std::move(listener)});
    return S().nextId;
}

void AppPause::Unsubscribe(int id)
{
    auto& l = S().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->first == id)
        {
            l.erase(it);
            return;
        }
}

void AppPause::Set(bool paused)
{
    if (S().paused == paused)
        return;
    // Stored before the calls, so a listener that asks Paused() gets the new state.
    S().paused = paused;
    const auto copy = S().listeners; // a listener may subscribe or leave while hearing it
    for (const auto& [id, f] : copy)
        if (f)
            f(paused);
}

bool AppPause::Paused() { return S().paused; }

void AppPause::Reset()
{
    S().paused = false;
    // nextId runs on, so an id from before the reset cannot remove a later listener.
    S().listeners.clear();
}

} // namespace eng
