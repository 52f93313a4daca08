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

namespace zorvi::game {

namespace detail {
inline std::set<std::string>& missingTold() {
  static thread_local std::set<std::string> told;
  return told;
}
}  // namespace detail

template <typename T>
T* need(const char* name) {
  T* found = T::instance;
  if (!found && engine::Log::enabled() && detail::missingTold().insert(name).second)
    engine::Log::error(name, " is missing: what needs it is skipped");
  return found;
}

// Forgets which misses were told (a new table, a test).
inline void forgetMissingManagers() { detail::missingTold().clear(); }

}  // namespace zorvi::game
