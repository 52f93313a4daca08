// The record of a game left unfinished: its text, what makes it unplayable,
// and the boot and the payout written with it, each once.
#include "table/saved_round.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "scenes/saved_game_fixture.h"

namespace zorvi::game::testing {
namespace {

// Plays real games through the table, so the records under test come from actual deals and bot
// choices and not from hand-written text.
class SavedRoundTest : public SavedGameFixture {
 protected:
  // A whole game at the table, the record as it stood before the payout.
  SavedRound playedGame(const TableSetup& table) {
    // The polled condition copies the live record on each check until the board reports the game
    // over. The payout clears the stored record, so the copy has to be taken while the game still
    // runs.
    configure(table);
    build(true);
    SavedRound last;
    // EXPECT and not ASSERT, because the gtest ASSERT macros return without a value and this
    // method returns a record. After a timeout the caller still gets the last copy.
    EXPECT_TRUE(driver.run_until(
        [&last] {
          if (RoundSave::live()) last = *RoundSave::live();
          return BoardManager::instance && BoardManager::instance->isGameOver;
        },
        400));
    return last;
  }

  std::string stored() { return store.get_string(RoundSave::kKey); }
};

TEST_F(SavedRoundTest, AWholeGameIsRecordedStepByStepAndPlaysAgainInTheRules) {
  const TableSetup tables[] = {{2, true, GameMode::Katte, 100, 0}, {3, true, GameMode::Hide, 100, 0}};
  for (const TableSetup& t : tables) {
    const SavedRound game = playedGame(t);
    ASSERT_FALSE(game.steps.empty());
    EXPECT_EQ(game.boot, 100);
    // One deal number carries both the seed and the dealer, so the record must agree with each
    // half of it.
    EXPECT_EQ(game.dealer, DealNumber::dealerOf(DealNumber::current));
    EXPECT_EQ(game.seed, DealNumber::seedOf(DealNumber::current));
    EXPECT_EQ(game.faces, RandomPlayerManager::dp);
    EXPECT_EQ(game.refusal(), "");
    // Its text reads back as the same record.
    const std::optional<SavedRound> back = SavedRound::read(game.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), game.text());
    EXPECT_EQ(back->steps, game.steps);
    // Paid once and cleared.
    EXPECT_EQ(stored(), "");
    // The loop builds a second table in the same test, so the finished one is destroyed completely
    // before the next pass.
    engine.destroy(engine.find("Game"));
    engine.finish_destruction();
  }
}

TEST_F(SavedRoundTest, DamagedOrImpossibleRecordsAreRefused) {
  const SavedRound game = playedGame({2, true, GameMode::Katte, 100, 0});
  // The cases below index the first step and insert after it, so a game without steps must stop
  // the test here.
  ASSERT_GT(game.steps.size(), 10u);
  const std::string good = game.text();

  struct Case {
    const char* name;
    std::string text;
  };
  // Changes a copy of the record, so each case starts from the same intact game.
  auto withSteps = [&game](auto change) {
    SavedRound r = game;
    change(r.steps);
    return r.text();
  };
  const std::size_t firstPlay = 0;
  // These texts must fail in read() itself. For the rules version, the search for ';' from index 3
  // finds the end of the second field, so "Z1;1;2..." becomes "Z1;7;2...". The bytes case passes
  // its length, 12, because the text starts with a zero byte.
  const Case unreadable[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"another form", "Z9" + good.substr(2)},
      {"another rules version", "Z1;7" + good.substr(good.find(';', 3))},
      {"bytes", std::string("\x00\xff;;;;;;;;;;", 12)},
      {"too long", good + std::string(SavedRound::kLongest, 'k')},
      {"a step of nothing", good + ",x"},
      {"a seat beyond the table", good + ",p9.33"},
      {"no such card", good + ",p1.99"},
  };
  for (const Case& c : unreadable) EXPECT_FALSE(SavedRound::read(c.text)) << c.name;

  // These texts are well formed, so read() accepts them and only refusal() can find the broken
  // rule. The wrong seat is the next one round a table of four: 4 becomes 1, 2 becomes 3.
  const Case impossible[] = {
      {"a card played twice", withSteps([&](auto& s) { s.insert(s.begin() + 1, s[firstPlay]); })},
      {"a trick ended before it is complete", withSteps([](auto& s) { s.insert(s.begin() + 1, RoundStep{RoundStep::Kind::End}); })},
      {"the wrong seat's turn", withSteps([](auto& s) { s[0].seat = s[0].seat % 4 + 1; })},
      {"steps after the game was decided", withSteps([&](auto& s) { s.push_back(game.steps[firstPlay]); })},
  };
  for (const Case& c : impossible) {
    const std::optional<SavedRound> r = SavedRound::read(c.text);
    ASSERT_TRUE(r) << c.name;
    EXPECT_NE(r->refusal(), "") << c.name;
  }
}

TEST_F(SavedRoundTest, AnUnplayableRecordIsSetAsideWithALineAndNoGameIsOffered) {
  engine::Log::set_enabled(false);
  store.set_string(RoundSave::kKey, "Z1;1;2;1;K;100;5;0;N;4,5,6;p4.33");  // steps before the deal
  EXPECT_FALSE(RoundSave::pending());
  EXPECT_EQ(stored(), "");
  EXPECT_EQ(store.get_string(RoundSave::kAsideKey), "Z1;1;2;1;K;100;5;0;N;4,5,6;p4.33");
  // The first call moved the text under the aside key, so asking again finds no game either.
  EXPECT_FALSE(RoundSave::pending());
}

TEST_F(SavedRoundTest, TheBootIsTakenWithTheRecordAndThePayoutClearsItOnce) {
  Dealer::deckCount = 2;
  BoardManager::gameMode = GameMode::Katte;
  const WalletChange boot = RoundSave::takeBoot(100, {4, 5, 6});
  EXPECT_EQ(boot.balance, kStartCoins - 100);
  const std::optional<SavedRound> first = SavedRound::read(stored());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->boot, 100);
  EXPECT_NE(first->seed, 0u);
  EXPECT_EQ(first->seed, DealNumber::seedOf(*DealNumber::next));  // the deal will use it

  RoundSave::dealt(3);
  RoundSave::settle(200);
  // 100 is taken and 200 paid, which leaves 100 more than at the start.
  EXPECT_EQ(Wallet::balance(), kStartCoins + 100);
  EXPECT_EQ(stored(), "");
  // A game whose record is already cleared (its payout made) is not paid again.
  engine::Log::set_enabled(false);
  // The second boot brings the balance back to the starting coins. With the record erased by hand,
  // settle() must add nothing to it.
  RoundSave::takeBoot(100, {4, 5, 6});
  RoundSave::dealt(3);
  store.set_string(RoundSave::kKey, "");
  RoundSave::settle(200);
  EXPECT_EQ(Wallet::balance(), kStartCoins);

  // Without saving, the boot and the payout are the wallet's plain changes.
  RoundSave::enabled = false;
  // With saving off no record is needed for a payout: the same 100 out and 200 in apply directly.
  RoundSave::takeBoot(100, {});
  EXPECT_EQ(stored(), "");
  RoundSave::settle(200);
  EXPECT_EQ(Wallet::balance(), kStartCoins + 100);
}

TEST_F(SavedRoundTest, AGameTakenUpTakesNoSecondBootAndAGameGivenUpIsGone) {
  RoundSave::takeBoot(100, {4, 5, 6});
  RoundSave::dealt(2);
  RoundSave::tableGone();  // the window closed
  const std::optional<SavedRound> saved = RoundSave::pending();
  ASSERT_TRUE(saved);
  RoundSave::takeUp(*saved);
  // The set-up moves the deal on by one seat, so the dealer is put one seat before the recorded 2.
  EXPECT_EQ(Dealer::dealerPlyayerId, 1);  // the set-up passes the deal to seat 2
  EXPECT_EQ(DealNumber::next, DealNumber::make(saved->seed, 2));
  RoundSave::takeBoot(100, {4, 5, 6});
  // Still only one boot of 100 gone, although takeBoot() ran twice.
  EXPECT_EQ(Wallet::balance(), kStartCoins - 100);
  RoundSave::tableGone();

  RoundSave::giveUp();
  EXPECT_EQ(stored(), "");
  EXPECT_FALSE(RoundSave::pending());
  // Giving the game up drops the record but does not return the boot.
  EXPECT_EQ(Wallet::balance(), kStartCoins - 100);
}

}  // namespace
}  // namespace zorvi::game::testing
