#include "profile/wallet.h"

#include <optional>

#include "platform/log.h"
#include "profile/constants.h"
#include "profile/user_prefs.h"

namespace zorvi {

WalletChange Wallet::change(std::int64_t delta) {
  using platform::SettingValue;
  float stored = 0.0f;
  bool retyped = false;
  const bool durable = UserPrefs::store().update(Constants::coin, [&](const std::optional<SettingValue>& current) {
    const float* before = current ? std::get_if<float>(&*current) : nullptr;
    retyped = current && !before;
    stored = UserPrefs::coin_form(UserPrefs::coins_from(before ? *before : 0.0f) + delta);
    return std::optional<SettingValue>(stored);
  });
  if (retyped) {
    platform::log_line(platform::LogLevel::Warning,
                       "wallet: the stored balance was not a float; counted it as 0 coins");
  }
  const WalletChange result{UserPrefs::coins_from(stored), durable};
  on_changed.raise(result.balance);
  return result;
}

std::int64_t Wallet::balance() { return UserPrefs::Coins(); }

bool Wallet::can_play(std::int64_t boot) {
  const std::int64_t coins = balance();
  return coins != 0 && coins >= boot;
}

}  // namespace zorvi
