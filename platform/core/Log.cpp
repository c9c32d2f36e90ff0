#include "platform/core/Log.h"

#include "platform/io/IoLog.h"

#include <cstdio>
#include <mutex>

namespace eng
{

namespace
{
struct LogState
{
    bool enabled = true;
    bool echo = true;
    bool verbose = false;
    std::FILE* file = nullptr;
    std::vector<std::string> recent;
    std::mutex mutex; // file layers on worker threads log too
};
// Never destroyed: objects that outlive main (the stored settings' last flush) may still log.
LogState& S()
{
    static LogState* s = new LogState;
    return *s;
}
} // namespace

void LogAt(LogLevel level, std::string_view message)
{
    LogState& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool failure = level == LogLevel::Failure;
    if (!s.enabled && !failure)
        return;
    const char* tag = level == LogLevel::Error || failure ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string line = std::string(tag) + std::string(message);
    // The console shows real errors only, and every line with --verbose; a failure to keep the
    // player's progress shows whatever the switches say. The log file and the recent lines keep
    // everything.
    if (failure || (s.echo && (s.verbose || level == LogLevel::Error)))
        std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file)
    {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    s.recent.push_back(std::move(line));
    if (s.recent.size() > 256)
        s.recent.erase(s.recent.begin(), s.recent.begin() + 128);
}

void Log(std::string_view m) { LogAt(LogLevel::Info, m); }
void LogWarning(std::string_view m) { LogAt(LogLevel::Warning, m); }
void LogError(std::string_view m) { LogAt(LogLevel::Error, m); }
void LogFailure(std::string_view m) { LogAt(LogLevel::Failure, m); }
void SetLogEnabled(bool on) { S().enabled = on; }
bool LogEnabled() { return S().enabled; }
void SetLogEcho(bool on) { S().echo = on; }
bool LogEcho() { return S().echo; }
void SetLogVerbose(bool on) { S().verbose = on; }
bool LogVerbose() { return S().verbose; }

bool SetLogFile(const std::string& path)
{
    LogState& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file)
        std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    return path.empty() || s.file;
}
void RouteIoLogIntoLog()
{
    SetIoLogSink([](std::string_view line, IoLogKind kind)
                 { LogAt(kind == IoLogKind::Failure ? LogLevel::Failure : LogLevel::Info, line); });
}

const std::vector<std::string>& RecentLog() { return S().recent; }
void ClearRecentLog() { S().recent.clear(); }

} // namespace eng
