#pragma once
// The fortune wheel of the main menu: twelve sectors with a prize each. A
// spin is there only while the stored count "isSpinAvailable" (spins earned
// with rewarded videos) is above 0; a spin uses them all. It picks one of
// twelve stop angles, turns the wheel five full turns plus that angle in 4 s
// (smootherstep: a soft start and stop), pays the prize of the sector it
// stops on and counts the prize label up in 0.5 s.
//
// A coin is counted once: the spin takes the count to 0, stores the sector
// it will stop on ("wheelSpinSector", sector + 1) and raises "spinner", in
// ONE transaction, only while the count is above 0; the stop pays the prize
// through the wallet and clears that sector in one more, only while it is
// still stored. A kill during the turn leaves the sector stored, and the
// next menu pays it at once; a second tap, or another copy of the game,
// finds the count at 0 or the sector cleared and pays nothing.
//
// A stored count below 0 counts as no spin (logged); a huge one is a spin,
// and the spin takes it to 0.
//
// The watch-video control calls requestSpinVideo (a hook for the ad
// manager: until it is set the control only logs). When a rewarded video
// for a spin has paid, the ad manager calls EarnSpin(), which adds one to
// the stored count and shows the spin control.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/sequence.h"
#include "engine/ui.h"
#include "profile/wallet.h"

namespace zorvi::game {

class FortuneWheelManager : public engine::Behaviour {
 public:
  static inline thread_local FortuneWheelManager* instance = nullptr;
  static inline bool isSpinAvailable = false;
  static constexpr const char* Isspinavailable = "isSpinAvailable";
  static constexpr const char* kSpinSectorKey = "wheelSpinSector";
  static constexpr int kSectors = 12;
  static constexpr double kSpinSeconds = 4;
  static constexpr double kCountSeconds = 0.5;

  // Prize of each sector, sector 0 first; the authored prizes when empty at creation.
  std::vector<int> rewardAmout;
  std::array<float, kSectors> sectorsAngles{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
  bool isStarted = false;
  float startAngle = 0;
  float finalAngle = 0;
  float currentLerpRotationTime = 0;
  int PreviousCoinsAmount = 0;
  int CurrentCoinsAmount = 0;
  engine::ObjectRef<engine::GameObject> Spinner;  // the window
  engine::ObjectRef<engine::GameObject> Circle;   // the wheel; its first child holds the twelve sector labels
  engine::ObjectRef<engine::GameObject> spinnButton;
  engine::ObjectRef<engine::GameObject> watchVideo;
  engine::Label* RewardedCoinText = nullptr;

  // What the watch-video control asks for: a rewarded video for a spin
  // (the ad manager's ShowAd(1)). Unset, the control only logs.
  static inline std::function<void()> requestSpinVideo;

  void CheckDate();
  void AvailSpin();
  void OnClickSpinner();
  void ShowWheel(bool state);
  // Starts a spin; returns whether one started (none while turning or
  // without a spin).
  bool TurnWheel();
  void setPrizes();
  void setText(int prize, engine::GameObject* sector);
  void GiveAwardByAngle();
  void RewardCoins(int awardCoins);
  engine::Sequence UpdateCoinsAmount();
  // The watch-video control.
  void WatchVideo();

  // Which of the twelve stop angles a spin takes (0..11); uniformly random
  // unless a test sets it.
  std::function<int()> pickStop;

  // The two stored steps of a spin, without a scene. take_spin: the earned
  // spins used up, `sector` stored to be paid and "spinner" raised, while a
  // spin is earned and none waits to be paid. pay_spin: `prize` coins paid
  // and the stored sector cleared, while `sector` is the one stored.
  static bool take_spin(int sector);
  static WalletClaim pay_spin(int sector, int prize);
  // The sector of a spin taken and not paid (the game ended during the
  // turn), or -1.
  static int unpaid_sector();

  // A rewarded video for a spin has paid: the stored count one higher, and
  // the wheel (when there is one) shows its spin control.
  static void EarnSpin();
  // The stored count as the wheel reads it (below 0: 0).
  static int stored_spins();
  // The sector a wheel resting at `angle` (in (-360, 0]) shows: 0 at 0, 1 at
  // -330, ... 11 at -30.
  static int sector_of_angle(float angle);
  // The sector a spin that picked stop angle index r (0..11) lands on.
  int sector_of_stop(int r) const;
  // The sector of the spin under way (or the last one), -1 before any.
  int spin_sector() const { return spinSector_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;
  bool idle() const override { return !isStarted; }

 private:
  void show_controls();
  void rotate_to(float angle);
  int spinSector_ = -1;
};

}  // namespace zorvi::game
