// Diagnostics with one global switch. Off, nothing is formatted or written.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace zorvi::engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void set_enabled(bool on);
  static bool enabled();
  // Replaces where lines go (standard error by default); an empty sink restores it.
  static void set_sink(Sink sink);

  template <typename... Args>
  static void info(const Args&... args) {
    write(LogLevel::Info, args...);
  }
  template <typename... Args>
  static void warning(const Args&... args) {
    write(LogLevel::Warning, args...);
  }
  template <typename... Args>
  static void error(const Args&... args) {
    write(LogLevel::Error, args...);
  }

 private:
  template <typename... Args>
  static void write(LogLevel level, const Args&... args) {
    if (!enabled()) return;
    std::ostringstream out;
    (out << ... << args);
    emit(level, out.str());
  }
  static void emit(LogLevel level, std::string_view line);
};

// log("a", 1) is Log::info("a", 1).
template <typename... Args>
void log(const Args&... args) {
  Log::info(args...);
}

}  // namespace zorvi::engine
