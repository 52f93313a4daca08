#pragma once
// A behaviour that counts its updates and goes back to sleep after each:
// what wakes it shows as one more update.

#include "engine/runtime.h"

namespace zorvi::engine {

class CountingSleeper : public Behaviour {
 public:
  int updates = 0;

 protected:
  void update() override {
    ++updates;
    sleep();
  }
};

}  // namespace zorvi::engine
