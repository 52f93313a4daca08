#pragma once
// The last finished trick, on demand: a control at the table (and the key
// L, where the front-end sends keys) shows who played what and who took it,
// until it is clicked again, in the language of the moment. It only looks:
// the game goes on behind it and nothing it does reaches the rules.
//
//   LastTrickView* v = build_last_trick_view(tableRoot);
//   v->Toggle();

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "rules/card_value.h"
#include "rules/trick.h"

namespace zorvi::game {

class BoardManager;

class LastTrickView : public engine::Behaviour {
 public:
  struct Played {
    int seat = 0;
    CardValue card;
    std::string name;  // the seat's name when the trick ended
  };

  engine::ObjectRef<engine::GameObject> panel;    // shown while open
  engine::ObjectRef<engine::GameObject> content;  // the cards, rebuilt on each opening
  engine::ObjectRef<engine::Label> title;

  void Toggle();
  void Show();
  void Hide();
  bool isOpen() const;

  // The trick as it ended, in play order, and the seat that took it (0: no
  // trick has ended in this game yet).
  const std::vector<Played>& cards() const { return cards_; }
  int winner() const { return winner_; }

 protected:
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  bool idle() const override { return true; }

 private:
  void record(BoardManager* board, const Trick& trick, int winner);
  void build();

  std::vector<Played> cards_;
  int winner_ = 0;
  BoardManager* board_ = nullptr;
  engine::Event<>::Token token_ = 0;
  engine::Event<>::Token languageToken_ = 0;
};

LastTrickView* build_last_trick_view(engine::GameObject* root);

}  // namespace zorvi::game
