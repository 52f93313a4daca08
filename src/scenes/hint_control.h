#pragma once
// The hint at the table: a button shown while the human's card is awaited.
// A press asks the core for the card the Expert would play (ExpertHint,
// among the legal cards), marks that card in the hand and shows one short
// line why, in the player's language. The hints used are counted under a
// stored key of our own, once per turn.
//
//   buildHintControl(root);   // where the table is built
//
// It asks the core with a seed of the turn's own (the table's random draws
// are left alone), so a hint never changes the game.

#include <cstdint>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/singleton.h"
#include "rules/bot_expert.h"

namespace zorvi::engine {
class Label;
}

namespace zorvi::game {

class Player;

class HintControl : public engine::MakeSingleton<HintControl> {
 public:
  // The stored count of hints used (an integer).
  static constexpr std::string_view kCountKey = "HintsUsed";

  engine::GameObject* button = nullptr;   // shown during the human's turn
  engine::Label* caption = nullptr;       // the button's caption
  engine::GameObject* reasonBox = nullptr;  // the line why, with its backing
  engine::Label* reason = nullptr;
  engine::GameObject* mark = nullptr;  // laid on the marked card

  // The button's press: the card marked, the line shown.
  void OnHint();
  // The turn is the human's and its card is awaited: the button shows.
  bool humanWaits() const;
  // The card marked now (nullptr when none).
  engine::GameObject* marked() const { return marked_; }

  // Nothing for update() to do until the turn or the table changes.
  bool idle() const override;

 protected:
  void update() override;
  // While enabled, a language change writes the caption and the line again.
  void on_enable() override;
  void on_disable() override;

 private:
  void writeCaption();
  void writeReason();
  // What update() settles: the button shown while the human waits, the
  // mark and the line gone once their turn is over.
  bool settled(bool waits) const;
  // Asleep once settled: the turn's fields and the Round wake us
  // (Player::followTurn, followRound).
  void rest(bool waits);
  void clear();
  engine::ObjectRef<Player> followed_;  // the seat whose turn and Round wake us
  engine::GameObject* marked_ = nullptr;
  int countedTurn_ = -1;  // the turn the last hint was counted for
  int shownTurn_ = -1;
  ExpertReason reason_ = ExpertReason::BestChance;  // of the line shown
  engine::Event<>::Token languageToken_ = 0;
};

// The control on `parent` (the table's root): the button, the line, the
// behaviour. Returns the behaviour.
HintControl* buildHintControl(engine::GameObject* parent);

}  // namespace zorvi::game
