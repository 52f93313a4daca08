#pragma once
// A table's shape for tests run at every shape: decks, jokers, mode.
#include <gtest/gtest.h>

#include <string>

#include "rules/table_config.h"

namespace zorvi::testing_support {

struct Shape {
  int decks;
  bool jokers;
  GameMode mode;
};

// The shape in a test's name, e.g. "2decksJokersHide".
inline std::string shapeName(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.decks) + "decks" + (info.param.jokers ? "Jokers" : "") +
         (info.param.mode == GameMode::Hide ? "Hide" : "Katte");
}

}  // namespace zorvi::testing_support
