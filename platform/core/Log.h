// Developer diagnostics. The game can switch logging off for the rest of a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAt(LogLevel level, std::string_view message);

void SetLogEnabled(bool on);
bool LogEnabled();
// Echo to stderr (on by default; tests may turn it off).
void SetLogEcho(bool on);

// The last log lines, newest last (tests read them).
const std::vector<std::string>& RecentLog();
void ClearRecentLog();

} // namespace eng
