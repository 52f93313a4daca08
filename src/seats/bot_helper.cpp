/*
 * Looks up the table's Round afresh on each call and hands out its knowledge, or an empty one
 * while there is no board or Round.
 */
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
  // Emptied on each call, so nothing written without a Round is read back later.
  if (!round) return scratch = zorvi::BotHelper{};
  return round->knowledgeToRecord();
}

bool BotHelper::isKape(int suit, int pId) const {
  const int hakam = BoardManager::instance ? BoardManager::instance->Hakam : 0;
  return knowledge().isKape(suit, pId, hakam);
}

}  // namespace zorvi::game
