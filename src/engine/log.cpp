/*
 * Keeps the process-wide log switch and sink, and sends each line to the sink or, without one, to
 * standard error.
 */
#include "engine/log.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace zorvi::engine {
namespace {
std::atomic<bool> g_enabled{true};
std::mutex g_mutex;
Log::Sink& sink() {
  static Log::Sink s;
  return s;
}
}  // namespace

void Log::set_enabled(bool on) { g_enabled = on; }
bool Log::enabled() { return g_enabled; }

void Log::set_sink(Sink s) {
  std::lock_guard lock(g_mutex);
  sink() = std::move(s);
}

void Log::emit(LogLevel level, std::string_view line) {
  // Held during the sink call, so lines do not interleave; a sink must not log or call set_sink()
  // itself.
  std::lock_guard lock(g_mutex);
  if (sink()) {
    sink()(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::cerr << prefix << line << '\n';
}

}  // namespace zorvi::engine
