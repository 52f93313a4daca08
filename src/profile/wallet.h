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
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/settings_store.h"

namespace zorvi {

struct WalletChange {
  std::int64_t balance = 0;  // as stored, and as Coins() reads it from now on
  bool durable = false;      // false when the balance lives only in this process
};

// What a claim did: paid (the coins and the claim's own keys were written
// together), or nothing at all.
struct WalletClaim {
  bool paid = false;
  WalletChange coins;  // the balance after the claim (unchanged when not paid)
};

class Wallet {
 public:
  // What a claim writes beside the coins: given what its keys hold now (in
  // their order), the new value of each, or none when there is nothing to
  // claim (already claimed, not earned): then nothing is paid or written.
  using ClaimChange = platform::SettingsStore::ChangeTogether;

  // A reward and the record that says it was taken, in ONE transaction:
  // `delta` coins are added and `keys` get what `claimed` gives, or nothing
  // happens. A kill at any moment leaves both or neither, so a reward is
  // never paid twice nor lost; a second claim of the same reward finds the
  // record already claimed and pays nothing. A claim that cannot get the
  // store's lock is not made (paid false) and may be tried again.
  static WalletClaim claim(std::int64_t delta, const std::vector<std::string>& keys, const ClaimChange& claimed);

  // A purchase: `price` coins taken and `keys` written together, in ONE
  // transaction, only while the stored balance covers the price and
  // `bought` gives new values (a second tap finds the item bought and pays
  // nothing). Not made (paid false) when the balance is short, `bought`
  // gives none, or the lock stays busy.
  static WalletClaim spend(std::int64_t price, const std::vector<std::string>& keys, const ClaimChange& bought);

  // Adds `delta` coins to the balance (a negative delta takes them).
  static WalletChange change(std::int64_t delta);

  // The balance now (UserPrefs::Coins).
  static std::int64_t balance();

  // Whether the balance opens a table of `boot` coins: it is not 0 and is at
  // least the boot (the menu's rule, for every way a table is started).
  static bool can_play(std::int64_t boot);

  static inline engine::Event<std::int64_t> on_changed;

 private:
  // A claim made only while the stored balance is at least `at_least`.
  static WalletClaim claim_covered(std::int64_t delta, std::int64_t at_least, const std::vector<std::string>& keys,
                                   const ClaimChange& claimed);
};

}  // namespace zorvi
