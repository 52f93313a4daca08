// Sample state for the screenshots of the wheel, the shop and the calendar
// (written into the screenshot's own store only).
#include <string>

#include "engine/engine.h"
#include "scenes/rewards_panels.h"

namespace zorvi::game {

void write_panel_samples(platform::SettingsStore& store) {
  store.set_int(FortuneWheelManager::Isspinavailable, 1);
  store.set_string("CardBack", "2,");
  store.set_string("Table", "1,");
  store.set_int("card_Back", 2);
  store.set_int("table", 1);
  const engine::DateTime yesterday = engine::clock().now().add_days(-1);
  store.set_int(DailyRewardCalendar::kDayKey, 2);
  store.set_int(DailyRewardCalendar::kDateKey, DailyRewardCalendar::date_number(yesterday));
}

void open_sample_panel(const RewardPanels& panels, const std::string& name) {
  if (name == "wheel") {
    panels.wheel->OnClickSpinner();
    panels.wheel->ShowWheel(true);
    // The spin starts with the first frame, so a shot after 5 s shows the prize.
    engine::Engine::current()->invoke(panels.wheel, "sample spin", 0.01, [wheel = panels.wheel] { wheel->TurnWheel(); });
  }
  if (name == "shop") panel_object(panels.shop)->set_active(true);
  if (name == "calendar") panel_object(panels.calendar)->set_active(true);
}

}  // namespace zorvi::game
