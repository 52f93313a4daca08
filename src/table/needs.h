#pragma once
// Reaching another manager's shared instance. A manager that needs one and
// finds none does without it, but says so: the first miss of each kind is
// logged as an error (a scene built without that manager is a fault of the
// scene, not a case to pass over in silence).
//
//   if (ScoreBoard* sb = need<ScoreBoard>("ScoreBoard")) sb->updateScore(w, trick);

#include <set>
#include <string>

#include "engine/log.h"
#include "platform/log.h"

namespace zorvi::game {

namespace detail {
inline std::set<std::string>& missingTold() {
  static thread_local std::set<std::string> told;
  return told;
}
}  // namespace detail

// An error of the table that must be seen even with the development log
// off: through the log when it is on, else straight through the platform's
// always-on line.
inline void tableError(const std::string& line) {
  if (engine::Log::enabled())
    engine::Log::error(line);
  else
    platform::log_line(platform::LogLevel::Error, line);
}

template <typename T>
T* need(const char* name) {
  T* found = T::instance;
  if (!found && detail::missingTold().insert(name).second)
    tableError(std::string(name) + " is missing: what needs it is skipped");
  return found;
}

// Forgets which misses were told (a new table, a test).
inline void forgetMissingManagers() { detail::missingTold().clear(); }

}  // namespace zorvi::game
