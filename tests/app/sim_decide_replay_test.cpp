// Turns of whole games written as positions: `zorvi-sim decide` must choose
// what the seat chose in the game, so the position format carries everything
// a bot's choice depends on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/plain_game.h"

#ifdef ZORVI_SIM_PATH

namespace zorvi {
namespace {

using nlohmann::json;

// Records a few turns as positions, and the card each seat then played.
class TurnRecorder : public GameObserver {
 public:
  // With every_ at 5, turns 0, 5, 10 and so on of the game are recorded; at 1, each turn is. It
  // must not be 0, because onTurn takes a remainder by it.
  TurnRecorder(const TableConfig& config, int every) : config_(config), every_(every) {}

  // The card is only remembered here; onTurn writes it into a position while the view says a
  // hidden card is down.
  void onHidden(int seat, CardValue cv) override {
    hider_ = seat;
    hidden_ = cv;
  }
  void onTurn(int seat, const BotHand& hand, const TableView& view, const BotHelper& knowledge) override {
    // The counter advances on skipped turns too. A set pending_ lasts until onPlayed has stored
    // the card for this position, which keeps positions and chosen in step, entry for entry.
    pending_ = (turn_++ % every_) == 0;
    if (!pending_) return;
    json p = {{"seats", config_.noOfPlayer},
              {"decks", config_.deckCount},
              {"jokers", config_.hasJoker},
              {"mode", config_.gameMode == GameMode::Hide ? "hide" : "katte"},
              {"seat", seat},
              {"trump", view.Hakam},
              {"handsPlayed", view.handsPlayed}};
    json cards = json::array();
    for (const CardValue& cv : hand.cards()) cards.push_back(cardText(cv));
    p["hand"] = cards;
    json trick = json::array();
    for (const Move& m : view.currentTrick->moves()) trick.push_back({{"seat", m.playerID}, {"card", cardText(m.CV)}});
    p["trick"] = trick;
    // Only finished tricks are in played_; cards of the current trick go under "trick" above, so
    // none is listed twice.
    json played = json::array();
    for (const CardValue& cv : played_) played.push_back(cardText(cv));
    p["played"] = played;
    json asked = json::object(), voids = json::object();
    // Seats count from 1 and become strings because JSON object keys are strings. A seat whose
    // value is 0, or whose void list is empty, gets no entry.
    for (int s = 1; s <= config_.noOfPlayer; ++s) {
      if (knowledge.GetMangeliUttr(s) != 0) asked[std::to_string(s)] = knowledge.GetMangeliUttr(s);
      if (!knowledge.noCards(s).empty()) voids[std::to_string(s)] = knowledge.noCards(s);
    }
    p["askedSuit"] = asked;
    p["voids"] = voids;
    if (view.hiddenCardDown) {
      p["hiddenCard"] = cardText(hidden_);
      p["hiddenBy"] = hider_;
    }
    positions.push_back(p.dump());
  }
  // Cards of unrecorded turns are collected as well, since a later position needs the full
  // history.
  void onPlayed(int, CardValue cv, int) override {
    trick_.push_back(cv);
    if (pending_) {
      chosen.push_back(cardText(cv));
      pending_ = false;
    }
  }
  void onTrick(const Trick&, int) override {
    // The trick is emptied after this copy; otherwise its cards would enter played_ again with the
    // next trick.
    played_.insert(played_.end(), trick_.begin(), trick_.end());
    trick_.clear();
  }

  std::vector<std::string> positions;
  std::vector<std::string> chosen;

 private:
  TableConfig config_;
  int every_;
  int turn_ = 0;
  bool pending_ = false;
  int hider_ = 0;
  CardValue hidden_;
  std::vector<CardValue> played_, trick_;
};

// Runs the program on one position through a shell and returns what it printed. Error output is
// merged in, so a failed run shows its message in the test report. The code is -1 when the process
// did not exit normally.
std::string decide(const std::string& position, int& code) {
  static int calls = 0;
  const std::string base = testing::TempDir() + "/zorvi_replay_" + std::to_string(getpid()) + "_" + std::to_string(calls++);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(base + ".json") << position;
  const std::string cmd = std::string(ZORVI_SIM_PATH) + " decide " + base + ".json >" + base + ".out 2>&1";
  const int status = std::system(cmd.c_str());
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(base + ".out");
  std::string out((std::istreambuf_iterator<char>(in)), {});
  std::remove((base + ".json").c_str());
  std::remove((base + ".out").c_str());
  return out;
}

struct Shape {
  int decks;
  bool jokers;
  GameMode mode;
};

class DecideReplaysGames : public testing::TestWithParam<Shape> {};

// The recorded positions with the whole answer given to each (card,
// strategy, trump, reveals): one line per position, the position, a tab, the
// answer. Written again with ZORVI_REGENERATE_GOLDEN=1.
const std::string kGolden = std::string(ZORVI_TEST_FIXTURES) + "/positions/decide_golden.tsv";

TEST_P(DecideReplaysGames, SameCardAsInTheGame) {
  const Shape shape = GetParam();
  const bool regenerate = std::getenv("ZORVI_REGENERATE_GOLDEN") != nullptr;
  std::ofstream golden;
  // Appending lets the table shapes, each a test of its own, share one file; lines already in it
  // stay.
  if (regenerate) golden.open(kGolden, std::ios::app);
  const TableConfig config = TableConfig::make(shape.decks, shape.jokers, shape.mode);
  // One generator runs through all four games, so a game depends on the draws made before it. Two
  // decks give the seed 2026.
  FastRandom random(2024 + shape.decks);
  int checked = 0;
  for (int game = 0; game < 4; ++game) {
    // Each position costs a run of the program, so a normal run tries every fifth turn, while
    // regenerating takes them all.
    TurnRecorder rec(config, regenerate ? 1 : 5);
    PlainGame g(config, 1 + game % config.noOfPlayer, random, &rec);
    g.play();
    ASSERT_EQ(rec.positions.size(), rec.chosen.size());
    for (std::size_t i = 0; i < rec.positions.size(); ++i) {
      int code = -1;
      const std::string out = decide(rec.positions[i], code);
      ASSERT_EQ(code, 0) << rec.positions[i] << "\n" << out;
      const json answer = json::parse(out);
      EXPECT_EQ(answer["card"], rec.chosen[i]) << rec.positions[i];
      EXPECT_FALSE(answer.contains("fallback")) << rec.positions[i];
      // Keeps positions 0, 3, 6 and so on of each game, plus those that reveal or use one of the
      // two named strategies, which the one-in-three choice could miss.
      if (regenerate && (i % 3 == 0 || answer["reveals"] == true || answer["strategy"] == "MiddleTurnBeforeHakam" ||
                         answer["strategy"] == "LastTurnBeforeHakam"))
        golden << rec.positions[i] << '\t' << answer.dump() << '\n';
      ++checked;
    }
  }
  // Guards against a pass that proved little because hardly any turn was recorded.
  EXPECT_GT(checked, 20);
}

// The recorded positions answer exactly as they did.
TEST(DecideGolden, RecordedPositionsAnswerAsRecorded) {
  std::ifstream in(kGolden);
  ASSERT_TRUE(in) << kGolden;
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    // JSON text escapes tabs inside strings, so the first tab on the line is the separator.
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    int code = -1;
    const std::string out = decide(line.substr(0, tab), code);
    ASSERT_EQ(code, 0) << line << "\n" << out;
    // Parsed values are compared, so spacing and key order do not matter.
    EXPECT_EQ(json::parse(out), json::parse(line.substr(tab + 1))) << line.substr(0, tab);
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Tables, DecideReplaysGames,
                         testing::Values(Shape{1, false, GameMode::Katte}, Shape{2, true, GameMode::Hide},
                                         Shape{3, true, GameMode::Katte}, Shape{4, true, GameMode::Hide}),
                         [](const testing::TestParamInfo<Shape>& info) {
                           // Gives names such as 2DecksHide. Jokers are not in the name, so two
                           // shapes differing only in jokers would collide, and GoogleTest needs
                           // unique names.
                           return std::to_string(info.param.decks) + "Decks" +
                                  (info.param.mode == GameMode::Hide ? "Hide" : "Katte");
                         });

}  // namespace
}  // namespace zorvi

#endif
