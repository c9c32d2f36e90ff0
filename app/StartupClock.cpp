#include "app/StartupClock.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace
{
// Milliseconds since this process was started, from /proc/self/stat (its start in clock ticks
// since boot) and the boot-time clock. Whole clock ticks only (10 ms on most systems).
double ProcessAgeMs()
{
    std::ifstream f("/proc/self/stat");
    std::string stat;
    if (!std::getline(f, stat))
        return -1;
    // The command name (field 2) may hold spaces; the fields after it start past its ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    // Fields 3..21 come first, then the start time (field 22).
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    const long hz = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    if (startTicks == 0 || hz <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    const double startMs = static_cast<double>(startTicks) * 1000.0 / static_cast<double>(hz);
    return nowMs > startMs ? nowMs - startMs : 0;
}
} // namespace

StartupClock& StartupClock::Get()
{
    static StartupClock c; // the process's start, measured from before main
    return c;
}

void StartupClock::Begin()
{
    m_begin = m_last = Clock::now();
    m_beforeMainMs = ProcessAgeMs();
    m_steps.clear();
}

void StartupClock::Mark(std::string_view step)
{
    if (m_begin == Clock::time_point{})
        Begin();
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - m_last).count();
    const double sinceBegin = std::chrono::duration<double, std::milli>(now - m_begin).count();
    m_steps.push_back({std::string(step), ms, sinceBegin + (m_beforeMainMs > 0 ? m_beforeMainMs : 0)});
    m_last = now;
}

std::string StartupClock::Report() const
{
    std::string out;
    char line[160];
    if (m_beforeMainMs >= 0)
    {
        std::snprintf(line, sizeof line, "start-up: %-28s %7.1f ms (kernel clock, whole ticks)\n",
                      "process start to main", m_beforeMainMs);
        out += line;
    }
    for (const Step& s : m_steps)
        out += Line(s);
    return out;
}

std::string StartupClock::Line(const Step& s)
{
    char line[160];
    std::snprintf(line, sizeof line, "start-up: %-28s %7.1f ms   at %7.1f ms\n", s.name.c_str(), s.ms, s.totalMs);
    return line;
}
