#pragma once
// The platform's own log hook. The platform depends on no other part of the
// game, so it cannot use the engine's log; the app points this hook at it.

#include <functional>
#include <string_view>

namespace zorvi::platform {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, std::string_view message)>;

// Replaces where platform log lines go. An empty sink restores the default,
// which writes one line per message to stderr.
void set_log_sink(LogSink sink);

// Sends one line (no trailing newline needed) to the current sink.
void log_line(LogLevel level, std::string_view message);

}  // namespace zorvi::platform
