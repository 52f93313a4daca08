// The one way out of a game: the game-over event's moments and outcome over
// whole games, what each listener does with it, and a missing manager told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <map>
#include <optional>
#include <set>

#include "ads/ad_manager.h"
#include "platform/audio_out.h"
#include "platform/settings_store.h"
#include "profile/constants.h"
#include "profile/wallet.h"
#include "text/sound_manager.h"
#include "rewards/achievement_interface.h"
#include "rules/round.h"
#include "scenes/table_fixture.h"
#include "table/needs.h"

namespace zorvi::game::testing {
namespace {

// One call of the event as the listener got it. The outcome is held by value because the event
// hands over a reference, and the test compares it only after the game has ended.
struct Heard {
  AfterGame moment;
  double time;
  GameOutcome outcome;
};

// One table to play. The name becomes the suffix of the test's name, and GoogleTest accepts only
// letters, digits and underscores there.
struct Shape {
  const char* name;
  TableSetup table;
};

class GameOverEvent : public TableFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    // Each achievement starts from a record of progress 0, so after the game an untouched key can
    // be told from one counted once.
    for (const char* key : {"zorvikot", "won10", "won500", "welcome"})
      store.set_string(key, AchievementInterface::record(0, false));
    // Subscribed before the test builds its table, so no moment of the game can come before the
    // listener. The time noted is the engine's virtual time, not the wall clock.
    token = BoardManager::OnGameOver.subscribe(
        [this](const GameOutcome& o, AfterGame m) { heard.push_back({m, engine::Time::time(), o}); });
  }
  void TearDown() override {
    // The event belongs to the class, not to one board, and the callback holds this fixture's
    // pointer, so it must go before the fixture does.
    BoardManager::OnGameOver.unsubscribe(token);
    TableFixture::TearDown();
  }
  std::vector<Heard> heard;
  engine::Event<>::Token token = 0;
};

TEST_P(GameOverEvent, CarriesTheRoundsResultToEveryListenerOnceAtEachMoment) {
  const Shape s = GetParam();
  configure(s.table);
  build(true);
  // A negative time means the winner animation has not been seen yet, so the callback below keeps
  // only the first frame that shows it.
  double shown = -1;
  engine.set_render_callback([&](engine::Engine&) {
    if (shown < 0 && ScoreBoard::instance && ScoreBoard::instance->winnerAnimationPopup->active_self())
      shown = engine::Time::time();
  });
  ASSERT_TRUE(runGame());
  // Settled comes 1 s after Counted; 1.2 s leaves room for it and the frame it falls in.
  driver.run_for(1.2);
  // An assertion, not an expectation: the lines below index five entries. A moment raised twice
  // fails here too.
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[0].moment, AfterGame::Decided);
  EXPECT_EQ(heard[1].moment, AfterGame::Paid);
  EXPECT_EQ(heard[2].moment, AfterGame::Shown);
  EXPECT_EQ(heard[3].moment, AfterGame::Counted);
  EXPECT_EQ(heard[4].moment, AfterGame::Settled);
  // Decided, paid and shown as the result shows; counted after the last
  // clearing (0.3 s card back); settled a second later.
  EXPECT_DOUBLE_EQ(heard[0].time, shown);
  EXPECT_DOUBLE_EQ(heard[2].time, shown);
  // Waits end on frame boundaries, so this gap may be off by up to two frames, and the next one by
  // a single frame plus rounding.
  EXPECT_NEAR(heard[3].time - heard[0].time, 0.3, 2 * driver.step());
  EXPECT_NEAR(heard[4].time - heard[3].time, 1.0, driver.step() + 1e-9);

  const RoundResult r = BoardManager::instance->round()->result();
  for (const Heard& h : heard) {
    const GameOutcome& o = h.outcome;
    EXPECT_EQ(o.winnerTeam, r.winnerTeam);
    EXPECT_EQ(o.isZorviKot, r.isZorviKot);
    EXPECT_EQ(o.tricksPlayed, r.tricksPlayed);
    EXPECT_EQ(o.team1Score.zorvi(), r.tens(1));
    EXPECT_EQ(o.team2Score.hand, r.tricks(2));
    EXPECT_EQ(o.betAmount, s.table.bet);
    // The winning side gets its own bet back and as much again: a bet of 500 pays 1000 when team 1
    // wins, 0 otherwise.
    EXPECT_EQ(o.payout, r.winnerTeam == 1 ? 2 * s.table.bet : 0);
    EXPECT_EQ(o.config.noOfPlayer, Dealer::noOfPlayer);
    EXPECT_EQ(o.config.gameMode, s.table.mode);
    EXPECT_EQ(o.config.hasJoker, s.table.jokers);
  }
  // What the listeners made of it, each once.
  const GameOutcome& o = heard[0].outcome;
  ScoreBoard* sb = ScoreBoard::instance;
  EXPECT_EQ(sb->winnerTeam, o.winnerTeam);
  EXPECT_EQ(sb->team1InfoText->text, "Total Hands : " + std::to_string(o.team1Score.hand) + "\nTotal Zorvi : " +
                                         std::to_string(o.team1Score.zorvi()) + "\n");
  // The bet left the purse earlier in the game, so with 500 at stake a win ends 500 above the
  // start and a loss 500 below. A second payout would show here.
  EXPECT_EQ(UserPrefs::Coins(), kStartCoins - s.table.bet + o.payout);
  EXPECT_EQ(UserPrefs::GamesPlayed(), 1);
  EXPECT_EQ(UserPrefs::GamesWon(), o.humanWon() ? 1 : 0);
  EXPECT_EQ(AdManager::instance->interstitialRequests(), 1);
  const std::string once = R"({"progress":"1","isClaimed":"False"})";
  const std::string none = R"({"progress":"0","isClaimed":"False"})";
  EXPECT_EQ(store.get_string("welcome"), once);
  // Any win counts for this key, whatever the bet: the tables at 250 and 100 expect it as well.
  EXPECT_EQ(store.get_string("won500"), o.humanWon() ? once : none);
  EXPECT_EQ(store.get_string("zorvikot"), o.humanWon() && o.isZorviKot ? once : none);
}

INSTANTIATE_TEST_SUITE_P(Tables, GameOverEvent,
                         ::testing::Values(Shape{"FourSeatsKatte", {1, false, GameMode::Katte, 500, 1}},
                                           Shape{"SixSeatsHide", {3, true, GameMode::Hide, 250, 2}},
                                           Shape{"EightSeatsKatte", {4, true, GameMode::Katte, 100, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the effects of the end of a game in the order they happen: the
// stored values written, the sounds played, the interstitials asked for.
class EffectsRecorder final : public platform::SettingsStore, public platform::AudioOut {
 public:
  bool persistent() const override { return false; }
  void for_each(const std::function<void(const std::string&, const platform::SettingValue&)>& visit) override {
    for (const auto& [k, v] : values) visit(k, v);
  }
  // Ads are caught up first, so an interstitial asked for before this sound also stands before it
  // in the list. The winning and losing sounds share one entry, which keeps the expected order the
  // same for both.
  void play(int effect) override {
    noteAds();
    if (effect == static_cast<int>(Enums::Sound::GameAward) || effect == static_cast<int>(Enums::Sound::GameLoose))
      effects.emplace_back("sound");
  }
  // The ad manager offers only a running count, so each rise since the last look becomes one
  // entry: from 0 to 1 adds one, and a second call adds none. An ad's place is therefore known
  // only between two recorded calls.
  void noteAds() {
    const int asked = AdManager::instance ? AdManager::instance->interstitialRequests() : 0;
    for (; ads < asked; ++ads) effects.emplace_back("interstitial");
  }
  // The transparent comparison lets load() search by string_view without building a string.
  std::map<std::string, platform::SettingValue, std::less<>> values;
  std::vector<std::string> effects;
  int ads = 0;

 protected:
  std::optional<platform::SettingValue> load(std::string_view key) override {
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional(it->second);
  }
  void save(std::string_view key, const platform::SettingValue& value) override {
    // Done on every write, watched or not, and before the write's own entry, to keep the ads in
    // their place.
    noteAds();
    values.insert_or_assign(std::string(key), value);
    static const std::set<std::string, std::less<>> watched{std::string(Constants::coin), std::string(Constants::gamesWon),
                                                            std::string(Constants::gamesPlayed),
                                                            "zorvikot", "won10", "won500", "welcome"};
    // The popup's place is read from its active flag: if it is already up when "welcome" is
    // written, it came first.
    if (key == "welcome" && BoardManager::instance && BoardManager::instance->rateUsPopup &&
        BoardManager::instance->rateUsPopup->active_self())
      effects.emplace_back("rate-us");
    if (watched.contains(key)) effects.emplace_back(key);
  }
};

class EffectsAtTheEnd : public TableFixture, public ::testing::WithParamInterface<Shape> {};

// Whatever order the listeners subscribed in: "zorvikot", the payout and
// the "won..." counts, then the ads, the result sound and the games won;
// then the games played; a second later the rate-us count, then "welcome".
TEST_P(EffectsAtTheEnd, FollowTheDecisionInOrder) {
  const Shape s = GetParam();
  EffectsRecorder rec;
  // Set before the lines below, so that the starting coins and counts land in the recorder's
  // values, where the game will read them.
  UserPrefs::set_store(&rec);
  Wallet::change(kStartCoins - Wallet::balance());
  UserPrefs::set_Sound(1);
  UserPrefs::set_GamesPlayed(4);  // this game is the fifth: the rate-us popup
  // Put straight into the map, past save(), so the starting records leave no effects.
  for (const char* key : {"zorvikot", "won10", "won500", "welcome"}) rec.values.insert_or_assign(key, AchievementInterface::record(0, false));
  platform::set_audio_out(&rec);
  configure(s.table);
  build(true);
  rec.effects.clear();
  bool started = false;
  engine.set_render_callback([&](engine::Engine&) {
    // The first finished trick marks the start of recording; this drops earlier writes such as the
    // bet being taken. The ads counter stays, so an interstitial already noted is not entered
    // again.
    if (!started && BoardManager::instance->handsPlayed > 0) {
      started = true;
      rec.effects.clear();
    }
  });
  ASSERT_TRUE(runGame());
  driver.run_for(1.2);
  platform::set_audio_out(nullptr);
  const GameOutcome o = BoardManager::instance->outcome();
  // A plain win expects nine entries, from the coins to "welcome"; a loss expects five:
  // interstitial, sound, games played, rate-us, "welcome".
  std::vector<std::string> want;
  if (o.humanWon() && o.isZorviKot) want.emplace_back("zorvikot");
  if (o.humanWon()) want.insert(want.end(), {std::string(Constants::coin), "won10", "won500"});
  want.insert(want.end(), {"interstitial", "sound"});
  if (o.humanWon()) want.emplace_back(Constants::gamesWon);
  want.insert(want.end(), {std::string(Constants::gamesPlayed), "rate-us", "welcome"});
  EXPECT_EQ(rec.effects, want);
  // The recorder is local to this test, so the preferences return to the fixture's store before it
  // is gone.
  UserPrefs::set_store(&store);
}

INSTANTIATE_TEST_SUITE_P(Tables, EffectsAtTheEnd,
                         ::testing::Values(Shape{"FourSeatsKatte", {1, false, GameMode::Katte, 500, 1}},
                                           Shape{"FourSeatsHide", {2, true, GameMode::Hide, 500, 3}},
                                           Shape{"SixSeatsHide", {3, true, GameMode::Hide, 250, 2}},
                                           Shape{"EightSeatsKatte", {4, true, GameMode::Katte, 100, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MissingManager, IsLoggedOnceAsAnError) {
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  std::vector<std::string> errors;
  engine::Log::set_sink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  // Managers already reported are remembered across tests in one process; without this an earlier
  // test could have used up the single report.
  forgetMissingManagers();
  // A board without a trump badge manager.
  auto* board = engine.create("table")->add_component<BoardManager>();
  engine::Log::set_enabled(true);  // the board turns the log off on creation
  // Two sequences miss the same manager, yet one error is expected: the second must find it
  // already reported.
  board->start_sequence(board->ShowHakam());
  board->start_sequence(board->ShowHakam());
  driver.frames(3);
  // The sink writes into a local vector, so it is taken out before that vector goes.
  engine::Log::set_sink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("HakamManager is missing"), std::string::npos);
}

}  // namespace
}  // namespace zorvi::game::testing
