#pragma once
// The table's shared memory of what the play has shown about each seat, as
// the scene's shared instance: the knowledge of the rules core, set up before
// the first frame, fed by every seat and read by the bots. It follows the
// table by itself: the first leader from the card-dealt event, each trick's
// winner as the next leader, the tens as they are laid in the trick area.

#include "engine/event.h"
#include "engine/singleton.h"
#include "rules/bot_helper.h"
#include "rules/card_value.h"
#include "rules/trick.h"

namespace zorvi::game {

class BotHelper : public engine::MakeSingleton<BotHelper>, public zorvi::BotHelper {
 public:
  using zorvi::BotHelper::isKape;
  // Reads the trump of the table now.
  bool isKape(int suit, int pId) const;
  // The core knowledge, for the rules.
  const zorvi::BotHelper& knowledge() const { return *this; }
  zorvi::BotHelper& knowledge() { return *this; }

 protected:
  void awake() override { claim_instance(); }
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void on_destroy() override { MakeSingleton::on_destroy(); }

 private:
  engine::Event<>::Token dealtToken_ = 0;
  engine::Event<CardValue, int>::Token laidToken_ = 0;
  engine::Event<const Trick&, int>::Token trickToken_ = 0;
};

}  // namespace zorvi::game
