#include "seats/bot_helper.h"

#include "rules/round.h"
#include "table/board_manager.h"

namespace zorvi::game {

const zorvi::BotHelper& BotHelper::knowledge() const {
  static const zorvi::BotHelper none;
  const Round* round = BoardManager::instance ? BoardManager::instance->round() : nullptr;
  return round ? round->knowledge() : none;
}

zorvi::BotHelper& BotHelper::knowledgeToWrite() {
  static thread_local zorvi::BotHelper scratch;
  Round* round = BoardManager::instance ? BoardManager::instance->round() : nullptr;
  if (!round) return scratch = zorvi::BotHelper{};
  // The Round hands its knowledge out read-only; it is the Round's own
  // (non-const) member, so recording into it here is sound. Every play
  // records what it shows there already: these writes are for callers that
  // record by name.
  return const_cast<zorvi::BotHelper&>(round->knowledge());
}

bool BotHelper::isKape(int suit, int pId) const {
  const int hakam = BoardManager::instance ? BoardManager::instance->Hakam : 0;
  return knowledge().isKape(suit, pId, hakam);
}

}  // namespace zorvi::game
