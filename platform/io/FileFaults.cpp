/*
 * Keeps one process-wide fault and decides, each time the file layer reaches a step, whether that
 * step fails. A scope puts its own fault in g_fault and restores the saved one when it ends, so
 * nested scopes must end in reverse order. All access goes through g_faultMutex.
 */
#include "platform/io/FileFaults.h"

#include <mutex>

namespace eng
{
namespace
{
struct ArmedFault
{
    bool armed = false;
    FileFaults faults;
    int seen = 0;     // times the step was reached
    int failures = 0; // times it was made to fail
};

std::mutex g_faultMutex;
ArmedFault g_fault;
} // namespace

const char* FileStepName(FileStep step)
{
    switch (step)
    {
    case FileStep::Open:
        return "open";
    case FileStep::Read:
        return "read";
    case FileStep::Write:
        return "write";
    case FileStep::DiskFull:
        return "disk full";
    case FileStep::Flush:
        return "flush";
    case FileStep::Sync:
        return "sync";
    case FileStep::Close:
        return "close";
    case FileStep::Rename:
        return "rename";
    case FileStep::SyncDir:
        return "folder sync";
    case FileStep::Remove:
        return "remove";
    }
    return "?";
}

FileFaultScope::FileFaultScope(FileFaults faults)
{
    std::lock_guard lock(g_faultMutex);
    m_hadPrevious = g_fault.armed;
    m_previous = g_fault.faults;
    m_previousFailures = g_fault.failures;
    g_fault = ArmedFault{.armed = true, .faults = faults};
}

FileFaultScope::~FileFaultScope()
{
    std::lock_guard lock(g_faultMutex);
    g_fault = ArmedFault{.armed = m_hadPrevious, .faults = m_previous, .failures = m_previousFailures};
}

int FileFaultScope::Failures() const
{
    // Reads the shared count, so while a nested scope lives this gives the inner scope's failures.
    std::lock_guard lock(g_faultMutex);
    return g_fault.failures;
}

namespace detail
{
bool ShouldFail(FileStep step)
{
    std::lock_guard lock(g_faultMutex);
    if (!g_fault.armed || g_fault.faults.step != step)
        return false;
    // Only visits to the armed step are counted. With skip 1 and times 2, the first visit passes,
    // the second and third fail, and later ones pass.
    const int index = g_fault.seen++;
    if (index < g_fault.faults.skip)
        return false;
    if (g_fault.faults.times >= 0 && g_fault.failures >= g_fault.faults.times)
        return false;
    ++g_fault.failures;
    return true;
}
} // namespace detail

} // namespace eng
