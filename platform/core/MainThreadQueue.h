// Work handed to the main loop from anywhere (a worker thread, or a stand-in service that
// answers "later"): Post() may be called from any thread; the app runs what was posted once
// per frame, on the main thread, after the frame's own work.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace eng
{

class MainThreadQueue
{
  public:
    static MainThreadQueue& Get();

    void Post(std::function<void()> work);
    // Runs what was posted before this call (work posted by it waits for the next call).
    int RunPending();
    int Pending() const;
    void Clear();

  private:
    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_work;
};

} // namespace eng
