#pragma once
// The player's statistics, a window of the profile: the figures of every
// game, games and wins by table kind, the win rate of the last twelve weeks
// as bars and the balance of the last thirty days as a line, all drawn from
// the stored statistics each time the window opens.
//
//   StatisticsPanel* p = build_statistics_panel(menu);
//   p->game_object()->set_active(true);   // opens it, read afresh

#include "engine/engine.h"
#include "engine/game_object.h"

namespace zorvi::game {

class StatisticsPanel : public engine::Behaviour {
 public:
  engine::ObjectRef<engine::GameObject> content;  // rebuilt on each opening

  // Builds the figures, the table and the charts again from the store.
  void Refresh();

 protected:
  void on_enable() override { Refresh(); }
};

StatisticsPanel* build_statistics_panel(engine::GameObject* parent);

}  // namespace zorvi::game
