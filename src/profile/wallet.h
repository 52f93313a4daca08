#pragma once
// The wallet: the one place the coin balance changes.
//
//   zorvi::WalletChange paid = zorvi::Wallet::change(-bet);   // a boot
//   zorvi::Wallet::change(2 * bet);                           // a win
//
// change() reads the balance, adds the amount and writes the result in one
// transaction of the installed store (UserPrefs::store()), committed once, so
// neither a second process nor a kill between the read and the write can lose
// or double a change. The stored form is the balance's own (UserPrefs::Coins):
// the low 32 bits of the sum as a signed number, kept as a float under
// "coin", and 0 in place of a negative balance.
//
// After every change on_changed is raised with the new balance; the coin
// labels listen to it. It is raised on the thread that made the change (the
// main thread, in the game) and after the transaction has ended, so a handler
// may read or change the balance itself.

#include <cstdint>

#include "engine/event.h"

namespace zorvi {

struct WalletChange {
  std::int64_t balance = 0;  // as stored, and as Coins() reads it from now on
  bool durable = false;      // false when the balance lives only in this process
};

class Wallet {
 public:
  // Adds `delta` coins to the balance (a negative delta takes them).
  static WalletChange change(std::int64_t delta);

  // The balance now (UserPrefs::Coins).
  static std::int64_t balance();

  // Whether the balance opens a table of `boot` coins: it is not 0 and is at
  // least the boot (the menu's rule, for every way a table is started).
  static bool can_play(std::int64_t boot);

  static inline engine::Event<std::int64_t> on_changed;
};

}  // namespace zorvi
