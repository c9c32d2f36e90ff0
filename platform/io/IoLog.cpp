/*
 * Hands each line to the installed sink, or to stderr without one, while holding one mutex, so the
 * sink runs one call at a time and must not call IoLog or SetIoLogSink itself.
 */
#include "platform/io/IoLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace eng
{
namespace
{
std::mutex g_logMutex;
IoLogSink g_sink;
} // namespace

void IoLog(std::string_view line, IoLogKind kind)
{
    std::lock_guard lock(g_logMutex);
    if (g_sink)
    {
        g_sink(line, kind);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

IoLogSink SetIoLogSink(IoLogSink sink)
{
    std::lock_guard lock(g_logMutex);
    IoLogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

} // namespace eng
