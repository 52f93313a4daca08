#pragma once
// The table's shared memory of what the play has shown about each seat, as
// the scene's shared instance: the knowledge of the rules core, set up before
// the first frame, fed by every seat and read by the bots.

#include "engine/singleton.h"
#include "rules/bot_helper.h"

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
  void start() override;
  void on_destroy() override { MakeSingleton::on_destroy(); }
};

}  // namespace zorvi::game
