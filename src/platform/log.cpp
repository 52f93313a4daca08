/*
 * Passes platform log lines to one replaceable sink shared by the whole process.
 */
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace zorvi::platform {
namespace {

void write_to_stderr(LogLevel level, std::string_view message) {
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  // A string_view need not end in a null byte, so its length is given as the precision.
  std::fprintf(stderr, "zorvi %s: %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

LogSink& current_sink() {
  static LogSink sink = write_to_stderr;
  return sink;
}

}  // namespace

void set_log_sink(LogSink sink) {
  current_sink() = sink ? std::move(sink) : LogSink(write_to_stderr);
}

void log_line(LogLevel level, std::string_view message) { current_sink()(level, message); }

}  // namespace zorvi::platform
