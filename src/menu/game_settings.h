#pragma once
// The slide-in menu of the table: opens over a dimming overlay, asks before
// quitting (the table stands still while it asks), and starts the next round
// at the same table when the balance covers the boot. Closing the window
// while a game is under way (dealt, not yet decided) asks the same question
// as the back key; a second close while it is asked quits.

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace zorvi::game {

class GameSettings : public engine::Behaviour {
 public:
  static constexpr const char* kQuitQuestion = "Are You Sure You Want To Quit!";

  // Open or closed; kept for the whole run, across reloads of the table.
  static inline bool slideIn = false;

  engine::ObjectRef<engine::Animator> animator;  // bool parameter "SlideIn"
  engine::ObjectRef<engine::Image> settinButtonImage;
  std::string slideInImg;   // picture of the button while the menu is open
  std::string slideOutImg;  // ... while it is closed
  engine::ObjectRef<engine::GameObject> Overlay;
  engine::ObjectRef<engine::GameObject> exit;
  engine::ObjectRef<engine::Label> warningText;
  engine::ObjectRef<engine::GameObject> warningPopup;

  void Toggle();
  void OnExitClick();
  void DoConfirmQuitYes();
  void DoConfirmQuitNo();
  void NextRound();
  // The window's close: opens the quit question and returns true while a
  // game is under way and the question is not open yet; else false (quit).
  bool askBeforeClosing();

 protected:
  void start() override;
  void update() override;
  void on_enable() override;
  void on_disable() override;
  // It answers only the back key, which comes as input.
  bool idle() const override { return true; }

 private:
  void show_button();
  void openQuitQuestion();
};

}  // namespace zorvi::game
