// Shared instances of managers.
//
//   class SceneController : public MakeSingleton<SceneController> {
//     void awake() override {
//       if (!claim_instance()) return;   // a later copy: its object is being destroyed
//       ...
//     }
//   };
//   SceneController::instance->load(...);
//
// MakeSingleton keeps the first live instance in the static `instance` and
// destroys the scene object of any later copy; SharedInstance lets the latest
// one take over. Both clear `instance` when that instance is destroyed. The
// field is per thread, so engines on several threads do not mix.
#pragma once

#include "engine/engine.h"
#include "engine/game_object.h"

namespace zorvi::engine {

template <typename T>
class MakeSingleton : public Behaviour {
 public:
  static inline thread_local T* instance = nullptr;

 protected:
  // Call first thing in awake(). False for a later copy, whose object is
  // then destroyed.
  bool claim_instance() {
    T* self = static_cast<T*>(this);
    if (instance && instance != self && !instance->is_destroyed()) {
      destroy(game_object());
      return false;
    }
    instance = self;
    return true;
  }
  void awake() override { claim_instance(); }
  void on_destroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
};

template <typename T>
class SharedInstance : public Behaviour {
 public:
  static inline thread_local T* instance = nullptr;

 protected:
  void claim_instance() { instance = static_cast<T*>(this); }
  void awake() override { claim_instance(); }
  void on_destroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
};

}  // namespace zorvi::engine
