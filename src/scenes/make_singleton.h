#pragma once
// The shared instance of a manager: the first live one is kept, the scene
// object of a later copy is destroyed.
//
//   void awake() override { MakeSingleton(this, instance); }
//   void on_destroy() override { ReleaseSingleton(this, instance); }

#include "engine/engine.hpp"
#include "engine/game_object.hpp"

namespace zorvi::game {

// Returns true when `self` became (or already was) the shared instance.
template <typename T>
bool MakeSingleton(T* self, T*& instance) {
  if (instance && instance != self && !instance->is_destroyed()) {
    engine::destroy(self->game_object());
    return false;
  }
  instance = self;
  return true;
}

template <typename T>
void ReleaseSingleton(T* self, T*& instance) {
  if (instance == self) instance = nullptr;
}

}  // namespace zorvi::game
