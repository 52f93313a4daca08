#pragma once
// Reaching another manager's shared instance. A manager that needs one and
// finds none does without it, but says so: the first miss of each kind is
// logged as an error (a scene built without that manager is a fault of the
// scene, not a case to pass over in silence).
//
//   if (ScoreBoard* sb = need<ScoreBoard>("ScoreBoard")) sb->updateScore(w, trick);

#include "engine/log.h"

namespace zorvi::game {

template <typename T>
T* need(const char* name) {
  T* found = T::instance;
  if (!found) {
    static thread_local bool told = false;
    if (!told && engine::Log::enabled()) {
      told = true;
      engine::Log::error(name, " is missing: what needs it is skipped");
    }
  }
  return found;
}

}  // namespace zorvi::game
