#pragma once
// The table's shared memory of what the play has shown about each seat, as
// the scene's shared instance. The knowledge itself is the Round's: every
// play records what it shows there (asked suits, voids, the leader, the tens
// still out); this reads it for the seats and the bots.

#include <array>
#include <vector>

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

  // The fields of the knowledge, read and written in the Round's own copy
  // (nothing is stored here). Before the deal they read an empty knowledge
  // and writes go nowhere.
  std::array<int, zorvi::BotHelper::kMaxSeats>& MangeliUtter() { return knowledgeToWrite().MangeliUtter; }
  std::array<SeatList, 2>& Teams() { return knowledgeToWrite().Teams; }
  std::array<int, 4>& Zorvi() { return knowledgeToWrite().Zorvi; }
  // The void suits of seat pId, in the order they were found.
  std::vector<int> noCards(int pId) const { return knowledge().noCards(pId); }
  void addToMangeliUtter(int suit, int pId) { knowledgeToWrite().addToMangeliUtter(suit, pId); }
  void firstPid(int pId) { knowledgeToWrite().firstPid = pId; }
  // Records that seat pId was void in `suit`.
  void addInfo(int pId, int suit) { knowledgeToWrite().addInfo(pId, suit); }

 protected:
  void awake() override { claim_instance(); }

 private:
  // The Round's knowledge to record into; a scratch copy before the deal.
  zorvi::BotHelper& knowledgeToWrite();
  void on_destroy() override { MakeSingleton::on_destroy(); }
};

}  // namespace zorvi::game
