#pragma once
// The player's coins at the table: a coin and the balance, kept up to date
// from the wallet's changed event (the boot taken, the payout, a reward).

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace zorvi::game {

class TableBalance : public engine::Behaviour {
 public:
  engine::Label* amount = nullptr;

 protected:
  void on_enable() override;
  void on_disable() override;
  bool idle() const override { return true; }

 private:
  void show(std::int64_t balance);
  engine::Event<std::int64_t>::Token token_ = 0;
};

TableBalance* build_table_balance(engine::GameObject* root, engine::Vec2 centre);

}  // namespace zorvi::game
