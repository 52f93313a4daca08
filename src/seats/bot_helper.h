#pragma once
// The table's shared memory of what the play has shown about each seat, as
// the scene's shared instance. The knowledge itself is the Round's: every
// play records what it shows there (asked suits, voids, the leader, the tens
// still out); this reads it for the seats and the bots.

#include "engine/singleton.h"
#include "rules/bot_helper.h"

namespace zorvi::game {

class BotHelper : public engine::MakeSingleton<BotHelper> {
 public:
  // The Round's knowledge now (empty before the deal).
  const zorvi::BotHelper& knowledge() const;

  int GetMangeliUttr(int pId) const { return knowledge().GetMangeliUttr(pId); }
  // Reads the trump of the table now.
  bool isKape(int suit, int pId) const;
  bool isZorviOutOf(int suit) const { return knowledge().isZorviOutOf(suit); }
  bool hasNoCard(int pId, int suit) const { return knowledge().hasNoCard(pId, suit); }
  int firstPid() const { return knowledge().firstPid; }

 protected:
  void awake() override { claim_instance(); }
  void on_destroy() override { MakeSingleton::on_destroy(); }
};

}  // namespace zorvi::game
