// The sounds of a whole game at their moments: the boot, the first-dealer
// draw, the deal, the hand opening, each turn and play, the trump, the tens,
// each trick taken and the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio_out.h"
#include "scenes/table_fixture.h"
#include "text/sound_manager.h"

namespace zorvi::game::testing {
namespace {

using S = Enums::Sound;

struct Heard {
  S sound;
  double time;
  int trickSize;
  int handsPlayed;
};

class Recorder final : public platform::AudioOut {
 public:
  void play(int effect) override {
    BoardManager* b = BoardManager::instance;
    heard.push_back({static_cast<S>(effect), engine::Time::time(), b ? b->currentTrick.size() : 0, b ? b->handsPlayed : 0});
  }
  int count(S s) const {
    int n = 0;
    for (const Heard& h : heard) n += h.sound == s;
    return n;
  }
  std::vector<Heard> heard;
};

struct SoundCase {
  const char* name;
  TableSetup table;
};

class GameSounds : public TableFixture, public ::testing::WithParamInterface<SoundCase> {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    UserPrefs::set_Sound(1);
    platform::set_audio_out(&out);
  }
  void TearDown() override {
    platform::set_audio_out(nullptr);
    TableFixture::TearDown();
  }
  Recorder out;
};

TEST_P(GameSounds, EachSoundPlaysAtItsMoment) {
  const SoundCase c = GetParam();
  configure(c.table);
  build(true);
  const double start = engine::Time::time();
  ASSERT_TRUE(runGame());
  driver.run_for(1);
  const int seats = Dealer::noOfPlayer;
  const auto& h = out.heard;
  ASSERT_FALSE(h.empty());

  // The boot: 0.5 s of table information and 0.5 s of seating first.
  EXPECT_EQ(h[0].sound, S::ChipCollect);
  EXPECT_NEAR(h[0].time - start, 1.0, 0.1);
  std::size_t i = 1;
  // The first game of the run draws one card per seat, all at once.
  if (c.table.dealer == 0) {
    for (int k = 0; k < seats; ++k, ++i) {
      ASSERT_EQ(h[i].sound, S::CardDeal2) << "draw " << k;
      EXPECT_EQ(h[i].time, h[1].time);
    }
  }
  // Thirteen rounds of dealing, one sound per card, before any other sound.
  for (int k = 0; k < 13 * seats; ++k, ++i) ASSERT_EQ(h[i].sound, S::CardDeal2) << "card " << k;
  EXPECT_GT(h[i - 1].time, h[i - 13 * seats].time);

  // The human's hand opens once, with the shuffle.
  EXPECT_EQ(out.count(S::CardShuffleCut), 1);
  // One card put per card played; the human's turn begins with its ding
  // while it waits for its card; each trick taken ends with a dealt card.
  const int tricks = static_cast<int>(this->tricks.size());
  EXPECT_EQ(out.count(S::CardPut), tricks * seats);
  EXPECT_EQ(out.count(S::Ding), tricks);
  int afterTrick = 0;
  for (; i < h.size(); ++i) {
    if (h[i].sound == S::CardDeal2) {
      ++afterTrick;
      EXPECT_EQ(h[i].trickSize, 0);
      EXPECT_EQ(h[i].handsPlayed, ScoreBoard::instance->winnerTeam != 0 && afterTrick == tricks ? 13 : afterTrick);
    }
    if (h[i].sound == S::Ding) {
      // The human's card comes next (the hand may open or a hidden card be
      // revealed first).
      std::size_t k = i + 1;
      while (k < h.size() && h[k].sound != S::CardPut && h[k].sound != S::Ding) ++k;
      ASSERT_LT(k, h.size());
      EXPECT_EQ(h[k].sound, S::CardPut) << "the human plays next";
      EXPECT_EQ(h[k].trickSize, h[i].trickSize + 1);
    }
  }
  EXPECT_EQ(afterTrick, tricks);
  // The trump is shown once; a hidden card is opened once in Hide mode.
  EXPECT_EQ(out.count(S::DiamondSparkle), BoardManager::instance->Hakam != 0 ? 1 : 0);
  EXPECT_EQ(out.count(S::GameDeclare), c.table.mode == GameMode::Hide && BoardManager::instance->Hakam != 0 ? 1 : 0);
  // The human's side scores its tens aloud; the other side's in silence.
  int team1TrickWithTens = 0;
  for (int t = 0; t < tricks; ++t)
    if (winners[static_cast<std::size_t>(t)] % 2 == 0 && this->tricks[static_cast<std::size_t>(t)].TrickContainsZorvi())
      ++team1TrickWithTens;
  EXPECT_EQ(out.count(S::ScorePoint), team1TrickWithTens);
  // The result: one award or one loss, and nothing is heard that the table
  // never plays.
  const bool won = ScoreBoard::instance->winnerTeam == 1;
  EXPECT_EQ(out.count(S::GameAward), won ? 1 : 0);
  EXPECT_EQ(out.count(S::GameLoose), won ? 0 : 1);
  for (S never : {S::CardDeal1, S::CardPull, S::GameWin, S::CoinCollect, S::MagicChestFull, S::CardFlick})
    EXPECT_EQ(out.count(never), 0) << static_cast<int>(never);
}

INSTANTIATE_TEST_SUITE_P(Tables, GameSounds,
                         ::testing::Values(SoundCase{"FirstGameKatte", {2, true, GameMode::Katte, 100, 0}},
                                           SoundCase{"LaterGameHide", {1, false, GameMode::Hide, 100, 3}},
                                           SoundCase{"SixSeatsHide", {3, true, GameMode::Hide, 100, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
