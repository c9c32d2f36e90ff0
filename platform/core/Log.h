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
    // A failure to keep the player's data (the save file, the stored settings): written whatever
    // the switches say, to stderr even with echo off and with logging off, since the log file
    // may lie on the very disk that is full. A player's lost progress is never silent.
    Failure,
};

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogFailure(std::string_view message);
void LogAt(LogLevel level, std::string_view message);

// Off: lines are dropped, all but failures.
void SetLogEnabled(bool on);
bool LogEnabled();
// Echo of errors to stderr (on by default; tests may turn it off). Warnings and plain
// diagnostic lines reach stderr only with --verbose.
void SetLogEcho(bool on);
bool LogEcho();
// The --verbose switch: every line is echoed to stderr.
void SetLogVerbose(bool on);
bool LogVerbose();
// Every line also goes to this file (started afresh, flushed line by line), so a player's bug
// report can carry it. An empty path closes it. False when the file cannot be opened.
bool SetLogFile(const std::string& path);

// The file, settings, crypto and web layers' lines go into this log from now on: their notes
// as plain lines, their failures to write the player's data as failures.
void RouteIoLogIntoLog();

// The last log lines, newest last (tests read them).
const std::vector<std::string>& RecentLog();
void ClearRecentLog();

} // namespace eng
