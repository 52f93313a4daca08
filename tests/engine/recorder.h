// Shared by the engine tests: a trace of what ran, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime.h"

namespace zorvi::engine::testing {

struct Trace {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  void clear() { lines.clear(); }
};

// A behaviour that writes each lifecycle call as "<name>.<hook>".
class Recorder : public Behaviour {
 public:
  Recorder(Trace& t, std::string name, bool with_update = true)
      : trace_(t), name_(std::move(name)), with_update_(with_update) {}

 protected:
  void awake() override { trace_.add(name_ + ".awake"); }
  void on_enable() override { trace_.add(name_ + ".on_enable"); }
  void start() override { trace_.add(name_ + ".start"); }
  void update() override {
    if (with_update_) trace_.add(name_ + ".update");
  }
  void on_disable() override { trace_.add(name_ + ".on_disable"); }
  void on_destroy() override { trace_.add(name_ + ".on_destroy"); }

 private:
  Trace& trace_;
  std::string name_;
  bool with_update_;
};

}  // namespace zorvi::engine::testing
