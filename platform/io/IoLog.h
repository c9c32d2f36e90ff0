// Diagnostic lines from the file, settings, crypto and web layers.
// They go to stderr until the app routes them into its own log with SetIoLogSink.
#pragma once

#include <functional>
#include <string_view>

namespace eng
{

using IoLogSink = std::function<void(std::string_view line)>;

// Writes one diagnostic line. Safe to call from any thread.
void IoLog(std::string_view line);

// Replaces where the lines go; an empty sink restores stderr. Returns the previous sink.
IoLogSink SetIoLogSink(IoLogSink sink);

} // namespace eng
