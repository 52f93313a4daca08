/*
 * Converts cards to short text and back through two shared tables, so what cardText writes for a
 * deck card or dead joker, parseCard reads back.
 */
#include "rules/card_value.h"

namespace zorvi {

namespace {
constexpr char kSuitLetters[] = {'?', 'C', 'D', 'H', 'S'};
constexpr const char* kRankNames[] = {"", "", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
}  // namespace

std::string cardText(CardValue cv) {
  // Jokers leave before the tables are used: (0, 0) counts as a deck value and would otherwise
  // print as a lone question mark.
  if (cv.isJoker()) return "JK";
  if (cv.isDeadJoker()) return "XJ";
  if (!isDeckValue(cv)) return "??";
  std::string out = kRankNames[cv.Rank];
  out.push_back(kSuitLetters[cv.Suit]);
  return out;
}

std::optional<CardValue> parseCard(std::string_view text) {
  if (text == "JK") return CardValue::Joker();
  if (text == "XJ") return CardValue::DeadJoker();
  // Three characters are needed only for a ten, as in 10H.
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  int suit = 0;
  switch (text.back()) {
    case 'C': suit = kClub; break;
    case 'D': suit = kDiamond; break;
    case 'H': suit = kHeart; break;
    case 'S': suit = kSpade; break;
    default: return std::nullopt;
  }
  std::string_view rank = text.substr(0, text.size() - 1);
  for (int r = 2; r <= kAce; ++r) {
    if (rank == kRankNames[r]) return CardValue(suit, r);
  }
  return std::nullopt;
}

}  // namespace zorvi
