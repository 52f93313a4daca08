/*
 * Changes the coin balance inside store transactions and tells listeners the result. change()
 * updates the coin key alone, while claim() and spend() both go through claim_covered(), which
 * updates it together with the caller's keys or leaves all of them as they were. The new balance
 * is taken from what the store reports back, and on_changed is raised after the store call has
 * returned.
 */
#include "profile/wallet.h"

#include <optional>

#include "platform/log.h"
#include "profile/constants.h"
#include "profile/user_prefs.h"

namespace zorvi {

WalletChange Wallet::change(std::int64_t delta) {
  using platform::SettingValue;
  // Computes from its argument and `delta` only: the store may make the
  // change again later on the stored value (see SettingsStore::update).
  const platform::SettingsStore::Updated updated =
      UserPrefs::store().update(Constants::coin, [delta](const std::optional<SettingValue>& current) {
        const float* before = current ? std::get_if<float>(&*current) : nullptr;
        if (current && !before) {
          platform::log_line(platform::LogLevel::Warning,
                             "wallet: the stored balance was not a float; counted it as 0 coins");
        }
        // The stored float is truncated before adding: 100.7 and a delta of 10 give 110. With 100
        // stored, a delta of -150 gives -50, which coin_form turns into 0.
        return std::optional<SettingValue>(UserPrefs::coin_form(UserPrefs::coins_from(before ? *before : 0.0f) + delta));
      });
  // Read back from the stored form rather than computed as before + delta, so float rounding and
  // the floor at 0 show in the result.
  const float* stored = updated.value ? std::get_if<float>(&*updated.value) : nullptr;
  const WalletChange result{stored ? UserPrefs::coins_from(*stored) : 0, updated.durable};
  on_changed.raise(result.balance);
  return result;
}

WalletClaim Wallet::claim(std::int64_t delta, const std::vector<std::string>& keys, const ClaimChange& claimed) {
  // With at_least 0 the cover test is skipped, so a negative delta here is not refused for a short
  // balance.
  return claim_covered(delta, 0, keys, claimed);
}

WalletClaim Wallet::spend(std::int64_t price, const std::vector<std::string>& keys, const ClaimChange& bought) {
  // A negative price would add coins. This returns before the store is read, so the balance in the
  // result is the default 0.
  if (price < 0) return {};
  return claim_covered(-price, price, keys, bought);
}

WalletClaim Wallet::claim_covered(std::int64_t delta, std::int64_t at_least, const std::vector<std::string>& keys,
                                  const ClaimChange& claimed) {
  using platform::SettingValue;
  // The coin key goes first, so index 0 is the balance in `current`, `next` and `updated.values`
  // alike.
  std::vector<std::string> all{std::string(Constants::coin)};
  all.insert(all.end(), keys.begin(), keys.end());
  const platform::SettingsStore::UpdatedTogether updated = UserPrefs::store().update_together(
      all, [delta, at_least, &claimed](const platform::SettingsStore::Values& current) -> std::optional<platform::SettingsStore::Values> {
        const float* before = current[0] ? std::get_if<float>(&*current[0]) : nullptr;
        // Tested inside the transaction, on the same balance the price is taken from: with 80
        // stored and a price of 100, nothing is written.
        if (at_least > 0 && UserPrefs::coins_from(before ? *before : 0.0f) < at_least) return std::nullopt;
        // The coin entry is dropped so that the callback's indexes match `keys`.
        const platform::SettingsStore::Values own(current.begin() + 1, current.end());
        std::optional<platform::SettingsStore::Values> written = claimed(own);
        if (!written) return std::nullopt;
        platform::SettingsStore::Values next{UserPrefs::coin_form(UserPrefs::coins_from(before ? *before : 0.0f) + delta)};
        next.insert(next.end(), written->begin(), written->end());
        return next;
      });
  const float* stored = updated.values[0] ? std::get_if<float>(&*updated.values[0]) : nullptr;
  WalletClaim result{updated.changed, {stored ? UserPrefs::coins_from(*stored) : 0, updated.durable}};
  if (result.paid) on_changed.raise(result.coins.balance);
  return result;
}

std::int64_t Wallet::balance() { return UserPrefs::Coins(); }

bool Wallet::can_play(std::int64_t boot) {
  const std::int64_t coins = balance();
  // The test against 0 matters for a boot of 0, which an empty balance would otherwise meet.
  return coins != 0 && coins >= boot;
}

}  // namespace zorvi
