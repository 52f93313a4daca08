#pragma once
// The main menu's table choice and its exit.
//
// MenuBehavior picks a table from eight buttons (four deck buttons, each
// opening an options panel with a joker toggle and the two trump modes),
// chooses the boot from the balance by a ladder of brackets, writes the
// table into BoardManager::gameMode / betAmount and Dealer::deckCount /
// hasJoker and asks the scene controller for scene "Game". It also owns the
// back key (two releases within 3 s start the exit), the try-more-apps popup
// offered on exit and the coin burst the reward panels play.
//
// CustomeTable is the custom table panel: the boot comes from a slider whose
// maximum is the balance.
//
// Hooks for subsystems that are not in this build yet (each a static the
// app or a test replaces):
//   MenuBehavior::isInternetAvailabel  the ad manager's connectivity answer
//                                      (false until it exists: the free-coins
//                                      control stays hidden, exit shows the popup)
//   MenuBehavior::loadSavedMoreGames   reads the saved more-games list
//                                      ("App_Data"); false: nothing saved
//   MenuBehavior::fillMoreGames        fills the popup's rows from that list
//   MenuBehavior::quitApplication      leaves the game

#include <array>
#include <cstdint>
#include <functional>

#include "engine/engine.h"
#include "engine/sequence.h"
#include "engine/singleton.h"
#include "engine/ui.h"
#include "rules/table_config.h"

namespace zorvi::game {

class MenuBehavior : public engine::MakeSingleton<MenuBehavior> {
 public:
  // Seconds within which a second back-key release leaves.
  static constexpr double kDoubleClickSeconds = 3;
  static constexpr double kCoinBurstSeconds = 2;
  static constexpr double kPanelCloseSeconds = 0.075;
  static constexpr double kScrollSeconds = 0.5;
  // Where menuContent scrolls when the options of deck 1..4 open.
  static constexpr std::array<float, 4> kDeckScroll{-95, -587, -1087, -1587};
  // Where it rests with every panel closed: all four deck buttons in sight.
  static constexpr float kRestScroll = -95;

  static inline std::function<bool()> isInternetAvailabel = [] { return false; };
  static inline std::function<bool()> loadSavedMoreGames = [] { return false; };
  // Called with the popup's "Rows" object once the saved list is loaded.
  static inline std::function<void(engine::GameObject* rows)> fillMoreGames;
  static inline std::function<void()> quitApplication = [] { engine::Application::quit(); };

  engine::ObjectRef<engine::CanvasGroup> TryMoreAppsPopUp;
  engine::ObjectRef<engine::Toggle> deck1WithJoker, deck2WithJoker, deck3WithJoker, deck4WithJoker;
  engine::ObjectRef<engine::GameObject> deck1Options, deck2Options, deck3Options, deck4Options;
  engine::ObjectRef<engine::GameObject> menuContent;
  // Where this menu scrolls menuContent to: kDeckScroll and kRestScroll,
  // unless its tables are laid out to need no scrolling (a tall window).
  std::array<float, 4> deckScroll = kDeckScroll;
  float restScroll = kRestScroll;
  engine::ObjectRef<engine::GameObject> notice;
  engine::ObjectRef<engine::GameObject> CoinExplosion;
  engine::ObjectRef<engine::GameObject> freeCoins;
  // The popup's list of games (filled by fillMoreGames).
  engine::ObjectRef<engine::GameObject> moreGamesRows;
  std::uint32_t exitCount = 0;

  // Table buttons 1..8 start a table; 9 leaves.
  void OnClick(int choice);
  // Opens or closes the options panel of deck button 1..4.
  void OnDeckButtonClick(int choice);
  void SceneConfig(GameMode mode, int deck, bool hasJoker, int betAmt);
  // The boot for the current balance, and for a given one.
  std::int64_t chooseBootValue() const;
  static std::int64_t chooseBootValue(std::int64_t balance);
  // The balance is not 0 and is at least `coins`.
  bool CanPlay(int coins) const;
  void DoExit();
  void showTryMoreAppPopUp(bool state);
  void ShowCoinExplosion();
  void disableDoubleClick() { exitCount = 0; }
  // Eased move of `trans`'s local position to `pos` over `value` seconds.
  engine::Sequence setPosition(engine::ObjectRef<engine::GameObject> trans, engine::Vec3 pos, float value);
  engine::Sequence WaitAndDo(float time, std::function<void()> callback);

  engine::GameObject* options(int choice) const;
  engine::Toggle* jokerToggle(int choice) const;

 protected:
  void start() override;
  void update() override;
  // It answers the back key, which comes as input, and a burst asked of the
  // shared burst while the menu's is hidden.
  bool idle() const override;

 private:
  bool burst_waiting() const;
};

class CustomeTable : public engine::Behaviour {
 public:
  static constexpr int kDefaultCoins = 1000;

  engine::ObjectRef<engine::Toggle> joker;  // shown, but custom tables always have jokers
  engine::ObjectRef<engine::Toggle> deak1, deak2, deak3, deak4;
  engine::ObjectRef<engine::Toggle> katteMode, hideMode;
  engine::ObjectRef<engine::Slider> betCoinSlider;
  engine::ObjectRef<engine::Label> coinsText;
  engine::ObjectRef<engine::GameObject> PrivatetablePopup;
  std::int32_t coins = 0;

  void OnSliderChange();
  void OnCreate();
  void SceneConfig(GameMode mode, int deck, bool hasJoker, int betAmt);

 protected:
  void start() override;
};

// Writes a table's configuration into the statics the table reads.
void write_table(GameMode mode, int deck, bool hasJoker, int betAmt);

}  // namespace zorvi::game
