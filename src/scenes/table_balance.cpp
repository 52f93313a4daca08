/*
 * Shows the wallet's balance on a small plate, following the wallet's changed event only while the
 * component is enabled.
 */
#include "scenes/table_balance.h"

#include "profile/wallet.h"
#include "scenes/menu_widgets.h"

namespace zorvi::game {

void TableBalance::on_enable() {
  token_ = Wallet::on_changed.subscribe([this](std::int64_t balance) { show(balance); });
  // The event reports later changes only, so the present balance is read once here; this also
  // catches up on changes made while disabled.
  show(Wallet::balance());
}

void TableBalance::on_disable() { Wallet::on_changed.unsubscribe(token_); }

void TableBalance::show(std::int64_t balance) {
  if (amount) amount->text = std::to_string(balance);
}

TableBalance* build_table_balance(engine::GameObject* root, engine::Vec2 centre) {
  engine::GameObject* plate = widgets::picture(root, "Balance", centre, {190, 56}, "solid", {0.05f, 0.06f, 0.16f, 0.85f});
  widgets::picture(plate, "coin", {-68, 0}, {44, 44}, "ui/coin")->get_component<engine::Image>()->raycast_target = false;
  // Plate and coin are decoration and let clicks through.
  plate->get_component<engine::Image>()->raycast_target = false;
  auto* balance = plate->add_component<TableBalance>();
  balance->amount = widgets::label(plate, "amount", {20, 0}, {130, 50}, "", 30, {1.0f, 0.84f, 0.35f, 1},
                                   engine::TextAlign::Left);
  return balance;
}

}  // namespace zorvi::game
