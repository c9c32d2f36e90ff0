// Diagnostic lines from the file, settings, crypto and web layers.
// They go to stderr until the app routes them into its own log with SetIoLogSink.
#pragma once

#include <functional>
#include <string_view>

namespace eng
{

enum class IoLogKind
{
    Note,
    // A write of the player's data failed: the app's log keeps such lines even when its
    // diagnostics are switched off.
    Failure,
};

using IoLogSink = std::function<void(std::string_view line, IoLogKind kind)>;

// Writes one diagnostic line. Safe to call from any thread.
void IoLog(std::string_view line, IoLogKind kind = IoLogKind::Note);

// Replaces where the lines go; an empty sink restores stderr. Returns the previous sink.
IoLogSink SetIoLogSink(IoLogSink sink);

} // namespace eng
