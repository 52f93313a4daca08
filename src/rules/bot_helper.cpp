/*
 * Resets the table knowledge for a new game and lists a seat's void suits in the order addInfo
 * recorded them.
 */
#include "rules/bot_helper.h"

#include "rules/table_config.h"

namespace zorvi {

void BotHelper::setUp(int noOfPlayer, int deckCount) {
  seats_ = noOfPlayer < 0 ? 0 : (noOfPlayer > kMaxSeats ? kMaxSeats : noOfPlayer);
  MangeliUtter.fill(0);
  noCards_.fill(0);
  voidSeats_.fill(0);
  // found_ keeps its old entries: with the counts at zero, neither noCards nor addInfo reads them.
  foundCount_.fill(0);
  Teams[0].clear();
  Teams[1].clear();
  for (int i = 1; i <= seats_; ++i) Teams[teamOf(i) == 2 ? 1 : 0].push_back(i);
  Zorvi.fill(deckCount);
  firstPid = 0;
}

std::vector<int> BotHelper::noCards(int pId) const {
  std::vector<int> out;
  if (pId < 1 || pId > seats_ || pId > kMaxSeats) return out;
  for (int i = 0; i < foundCount_[pId - 1]; ++i) out.push_back(found_[pId - 1][i]);
  return out;
}

}  // namespace zorvi
