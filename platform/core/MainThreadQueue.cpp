/*
 * Keeps callbacks under a mutex until RunPending swaps them out and runs them in posting order.
 * The lock is released before they run, so a callback may call Post without deadlock.
 */
#include "platform/core/MainThreadQueue.h"

namespace eng
{

MainThreadQueue& MainThreadQueue::Get()
{
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::Post(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
}

int MainThreadQueue::RunPending()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_work);
    }
    int ran = 0;
    for (auto& w : batch)
    {
        // Calling an empty std::function would throw; it is skipped but still counted.
        if (w)
            w();
        ++ran;
    }
    return ran;
}

int MainThreadQueue::Pending() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_work.size());
}

void MainThreadQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_work.clear();
}

} // namespace eng
