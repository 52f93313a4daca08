// Whole games replayed against recorded digests: every shape of table, a
// fixed set of seeds, each game digested trick by trick (the deal, the hidden
// card, every card with its seat, every trick's winner, the trump and who
// fixed it, the result). A change to the core that changes any game shows
// here, with the first game and shape that differ.
//
// To record the digests again after a deliberate change of the rules:
//   ZORVI_REGENERATE_GOLDEN=1 build/default/tests/core_tests --gtest_filter='RoundGolden*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "rules/plain_game.h"

namespace zorvi {
namespace {

constexpr int kGamesPerShape = 100;
const std::string kFixture = std::string(ZORVI_TEST_FIXTURES) + "/round_golden.txt";

// FNV-1a over the events of one game.
class Digest : public GameObserver {
 public:
  void onDealt(int seat, CardValue cv) override { mix('D', seat, cv.Suit, cv.Rank); }
  void onHidden(int seat, CardValue cv) override { mix('H', seat, cv.Suit, cv.Rank); }
  void onPlayed(int seat, CardValue cv, int trickIndex) override { mix('P', seat, cv.Suit, cv.Rank, trickIndex); }
  void onTrumpFixed(int seat, int suit, bool byReveal) override { mix('T', seat, suit, byReveal ? 1 : 0); }
  void onTrick(const Trick& trick, int winner) override {
    mix('W', winner, trick.size());
    // The trick as it lies when it is evaluated (dead jokers included).
    for (const Move& m : trick.moves()) mix('M', m.playerID, m.CV.Suit, m.CV.Rank);
  }
  void result(const GameResult& r) {
    mix('R', r.winnerTeam, r.isZorviKot, r.tricksPlayed, r.decidedEarly, r.fallbacks, r.Hakam);
    for (const Score* s : {&r.team1Score, &r.team2Score})
      mix('S', s->hand, s->clubZorvi, s->dimondZorvi, s->heartZorvi, s->spadeZorvi);
  }
  std::uint64_t value() const { return h_; }

 private:
  template <typename... T>
  void mix(T... values) {
    for (long long v : {static_cast<long long>(values)...}) {
      for (int b = 0; b < 8; ++b) {
        h_ ^= static_cast<std::uint8_t>(static_cast<unsigned long long>(v) >> (8 * b));
        h_ *= 0x100000001B3ull;
      }
    }
  }
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

struct Shape {
  int decks;
  bool jokers;
  GameMode mode;
};

std::string shapeKey(const Shape& s) {
  return std::to_string(s.decks) + (s.jokers ? "j" : "n") + (s.mode == GameMode::Hide ? "h" : "k");
}

std::uint64_t playOne(const Shape& shape, int game) {
  const TableConfig config = TableConfig::make(shape.decks, shape.jokers, shape.mode);
  FastRandom random(0xC0FFEEull + static_cast<std::uint64_t>(game) * 7919u + static_cast<std::uint64_t>(shape.decks));
  const int dealer = random.Range(1, config.noOfPlayer + 1);
  Digest d;
  PlainGame g(config, dealer, random, &d);
  d.result(g.play());
  return d.value();
}

using Recorded = std::map<std::pair<std::string, int>, std::uint64_t>;

Recorded readFixture() {
  Recorded out;
  std::ifstream in(kFixture);
  std::string key;
  int game = 0;
  std::string hex;
  while (in >> key >> game >> hex) out[{key, game}] = std::stoull(hex, nullptr, 16);
  return out;
}

const Shape kShapes[] = {
    {1, false, GameMode::Katte}, {1, false, GameMode::Hide}, {1, true, GameMode::Katte}, {1, true, GameMode::Hide},
    {2, false, GameMode::Katte}, {2, false, GameMode::Hide}, {2, true, GameMode::Katte}, {2, true, GameMode::Hide},
    {3, false, GameMode::Katte}, {3, false, GameMode::Hide}, {3, true, GameMode::Katte}, {3, true, GameMode::Hide},
    {4, false, GameMode::Katte}, {4, false, GameMode::Hide}, {4, true, GameMode::Katte}, {4, true, GameMode::Hide},
};

TEST(RoundGolden, EveryGameAsRecorded) {
  if (std::getenv("ZORVI_REGENERATE_GOLDEN")) {
    std::ofstream out(kFixture);
    out << std::hex;
    for (const Shape& s : kShapes)
      for (int game = 0; game < kGamesPerShape; ++game) out << shapeKey(s) << ' ' << std::dec << game << ' ' << std::hex << playOne(s, game) << '\n';
    GTEST_SKIP() << "recorded " << kFixture;
  }
  const Recorded recorded = readFixture();
  ASSERT_EQ(recorded.size(), std::size(kShapes) * kGamesPerShape) << "missing or short " << kFixture;
  for (const Shape& s : kShapes) {
    for (int game = 0; game < kGamesPerShape; ++game) {
      const auto it = recorded.find({shapeKey(s), game});
      ASSERT_NE(it, recorded.end()) << shapeKey(s) << " game " << game;
      ASSERT_EQ(playOne(s, game), it->second) << "shape " << shapeKey(s) << " game " << game << " plays differently";
    }
  }
}

}  // namespace
}  // namespace zorvi
