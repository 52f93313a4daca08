#pragma once
// The magic chest of the main menu: a ladder of six steps, each a wait and a
// coin reward. While the menu is shown a one-second countdown on real time
// (the time scale does not touch it) runs down the current step; when it
// ends the chest is full and the player collects its coins, which moves the
// ladder one step up (the top step repeats) and starts the next countdown
// at once; two seconds later an interstitial is asked for and the window
// closes.
//
// The step is stored under "lastTimerCollect" (back to 0 on a new day, by
// the daily quests); the seconds waited (elapsedTime) live only in this
// run of the app, across scene changes. A stored step outside 0..5 is
// clamped into it, with a log line.
//
// Collecting pays through the wallet and stores the next step in ONE
// transaction, and only while the stored step is the one shown: a kill
// cannot pay a chest without moving the ladder, and neither a second tap nor
// a second copy of the game collects the same chest twice.

#include <functional>
#include <array>
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/ui.h"

namespace zorvi::game {

class MagicChest : public engine::Behaviour {
 public:
  // Asks for the interstitial 2 s after a collect (the app joins it to the
  // ad manager).
  static inline thread_local std::function<void()> showInterstitial;

  static inline thread_local MagicChest* instance = nullptr;
  static constexpr const char* kStepKey = "lastTimerCollect";
  static constexpr int kSteps = 6;
  static constexpr double kAdDelay = 2.0;  // scaled seconds from a collect to the interstitial

  std::array<int, kSteps> rewards{50, 100, 150, 200, 400, 800};
  std::array<int, kSteps> minitue{1, 2, 3, 5, 10, 20};
  int lastCollectTime = 0;
  // Seconds waited in the current step; survives scene changes, not stored.
  static inline int elapsedTime = 0;
  bool canCollect = false;
  engine::Color currentColor{0, 1, 240.0f / 255.0f, 1};

  engine::ObjectRef<engine::GameObject> Panel;
  engine::Image* chest = nullptr;
  std::string chestFull = "ui/chips";
  std::string chestEmpty = "ui/coin";
  engine::Label* infoText = nullptr;
  std::array<engine::ObjectRef<engine::GameObject>, kSteps> rewardsGameObj;  // children "Timer/text", "Coins/text"
  engine::ObjectRef<engine::GameObject> TimerButon;                         // child "text"
  engine::ObjectRef<engine::GameObject> collectButton;                      // child "text"
  engine::ObjectRef<engine::GameObject> collectWindowButton;
  engine::ObjectRef<engine::GameObject> closeWindowButton;
  engine::ObjectRef<engine::GameObject> coinExplosion;                      // carries a CoinBurst

  void BegainTimer();
  engine::Sequence bieginTimer(int time);
  void timeTick(int time);
  void OnTressureChestFull();
  void OnCollectTreaure();
  engine::Sequence ShowAd();

  // "{0:00}:{1:00}" of t seconds: 04:59.
  static std::string countdown_text(int seconds);

 protected:
  void awake() override;
  void start() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  bool counting_ = false;  // a countdown second is being waited
  static engine::Label* text_of(engine::GameObject* obj, const char* path);
  static void show(const engine::ObjectRef<engine::GameObject>& obj, bool on);
};

}  // namespace zorvi::game
