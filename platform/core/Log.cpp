#include "platform/core/Log.h"

#include <cstdio>

namespace eng
{

namespace
{
struct LogState
{
    bool enabled = true;
    bool echo = true;
    std::vector<std::string> recent;
};
LogState& S()
{
    static LogState s;
    return s;
}
} // namespace

void LogAt(LogLevel level, std::string_view message)
{
    LogState& s = S();
    if (!s.enabled)
        return;
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string line = std::string(tag) + std::string(message);
    if (s.echo)
        std::fprintf(stderr, "%s\n", line.c_str());
    s.recent.push_back(std::move(line));
    if (s.recent.size() > 256)
        s.recent.erase(s.recent.begin(), s.recent.begin() + 128);
}

void Log(std::string_view m) { LogAt(LogLevel::Info, m); }
void LogWarning(std::string_view m) { LogAt(LogLevel::Warning, m); }
void LogError(std::string_view m) { LogAt(LogLevel::Error, m); }
void SetLogEnabled(bool on) { S().enabled = on; }
bool LogEnabled() { return S().enabled; }
void SetLogEcho(bool on) { S().echo = on; }
const std::vector<std::string>& RecentLog() { return S().recent; }
void ClearRecentLog() { S().recent.clear(); }

} // namespace eng
