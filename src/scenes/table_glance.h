#pragma once
// The table at a glance: a soft glow under the card now taking the trick
// (it moves when the trick changes hands), a dead joker greyed and crossed
// the moment it dies, and in Hide mode the line asking the human to choose
// the card to hide. All of it follows the round's changed event and the
// end of the deal: nothing updates per frame, and nothing it does reaches
// the rules. The trump badge carries the suit's name beside "Hakam", and
// a caption explaining it in the first games. Its texts follow a language
// change made while the table is open.
//
//   TableGlance* g = build_table_glance(tableRoot);
//   g->markedSeat();  // the seat whose card glows, 0 none

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace zorvi::game {

class BoardManager;
class TrickHelper;

class TableGlance : public engine::Behaviour {
 public:
  engine::ObjectRef<engine::GameObject> hideLine;  // "Choose a card to hide"

  // The seat whose trick slot glows now (0: no glow).
  int markedSeat() const { return marked_; }
  bool asksToHide() const { return hideLine && hideLine->active_self(); }
  // The name of the cross laid over a dead joker in the trick.
  static constexpr const char* kDeadMark = "DeadJoker";
  // The caption under the trump badge explains "Hakam" in the first few
  // games that fix a trump; the stored count of those games.
  static constexpr const char* kCaptionsKey = "TrumpCaptionsShown";
  static constexpr int kCaptionGames = 3;

  engine::ObjectRef<engine::GameObject> trumpName;     // on the badge: "Hakam: Spades"
  engine::ObjectRef<engine::GameObject> trumpCaption;  // under it, the first games

 protected:
  void start() override;
  // While enabled, a language change writes the trump's name again.
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  // Asleep but for the frame after the taking card lands in its slot.
  void update() override;
  bool idle() const override { return !landed_; }

 private:
  void refresh();
  void dealt();
  void placeGlow(int seat);
  void followLandings(TrickHelper* th);  // the trick area whose landings wake us
  void markDeadJokers();
  void nameTrump();
  void writeTrumpName();  // "Hakam: <suit>" in the language of the moment

  BoardManager* board_ = nullptr;
  engine::ObjectRef<engine::GameObject> glow_;
  int marked_ = 0;
  bool landing_ = false;  // the marked card is not in its slot yet
  bool landed_ = false;   // ... and has just landed: the glow is placed next frame
  TrickHelper* trick_ = nullptr;
  engine::Event<int>::Token landedToken_ = 0;
  int trumpNamed_ = 0;
  engine::Event<>::Token changed_ = 0;
  engine::Event<>::Token dealt_ = 0;
  engine::Event<>::Token languageToken_ = 0;
};

TableGlance* build_table_glance(engine::GameObject* root);

}  // namespace zorvi::game
