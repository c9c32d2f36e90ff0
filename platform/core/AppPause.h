// The application going to the background and coming back: a phone's home button or an
// incoming call, a desktop window minimised and restored. The window's event pump reports it;
// listeners hear each change once, on the main loop.
#pragma once

#include <functional>

namespace eng
{

class AppPause
{
  public:
    using Listener = std::function<void(bool paused)>;

    // Returns an id for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    // Tells the listeners when the state changes; nothing when it does not.
    static void Set(bool paused);
    static bool Paused();
    // Running, and no listeners (a fresh run).
    static void Reset();
};

} // namespace eng
