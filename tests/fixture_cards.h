#pragma once
// Small helpers for fixtures: cards from their short texts.
#include <sstream>
#include <string>
#include <vector>

#include "rules/card_value.h"
#include "rules/trick.h"

namespace zorvi::testing_support {

inline std::vector<CardValue> cardsOf(const std::string& text) {
  std::vector<CardValue> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    auto cv = parseCard(word);
    if (!cv) throw std::invalid_argument("not a card: " + word);
    out.push_back(*cv);
  }
  return out;
}

inline CardValue cardOf(const std::string& text) { return cardsOf(text).at(0); }

// A trick from "seat:card" words in play order, e.g. "1:KH 2:JH".
inline Trick trickOf(const std::string& text) {
  Trick t;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    const auto colon = word.find(':');
    t.addToTrick(cardOf(word.substr(colon + 1)), std::stoi(word.substr(0, colon)));
  }
  return t;
}

}  // namespace zorvi::testing_support
