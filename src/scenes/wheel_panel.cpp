// The fortune wheel's window: the wheel with its twelve prizes and pointer,
// the prize won, the spin control and the watch-video control.
#include <cmath>
#include <string>

#include "scenes/menu_widgets.h"
#include "scenes/rewards_panels.h"

namespace zorvi::game {

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace panel_parts;

constexpr float kWheelSize = 640;
// Measured from the wheel's centre: the wheel's own radius is 320, so the prizes sit about two
// thirds of the way out.
constexpr float kLabelRadius = 222;
constexpr Vec2 kWheelCentre{-250, -30};

}  // namespace

// The manager stays inactive until its fields are filled in at the end. It is a sibling of the
// window, not a child, so hiding the window leaves the manager active.
FortuneWheelManager* build_wheel_panel(GameObject* parent) {
  GameObject* manager = engine::create_object("FortuneWheelManager", parent);
  manager->set_active(false);
  auto* wheel = manager->add_component<FortuneWheelManager>();
  GameObject* root = engine::create_object("WheelPanel", parent);
  GameObject* panel = window(root, {1400, 960}, "fortune_wheel");

  GameObject* circle = widgets::picture(panel, "Circle", kWheelCentre, {kWheelSize, kWheelSize}, "ui/wheel");
  GameObject* sectors = engine::create_object("sectors", circle);
  for (int i = 0; i < FortuneWheelManager::kSectors; ++i) {
    // Sector i is centred i x 30 degrees clockwise from the top; its prize
    // reads along the rim.
    const float degrees = 30.0f * static_cast<float>(i);
    // Sine gives x and cosine gives y, so angle 0 is the top. Sector 3 is at 90 degrees, which
    // puts it at (222, 0), the right-hand side, and its label is turned by -90 to follow the rim.
    const float a = degrees * 3.14159265f / 180;
    GameObject* sector = engine::create_object("sector" + std::to_string(i), sectors);
    sector->transform().set_local_position({kLabelRadius * std::sin(a), kLabelRadius * std::cos(a), 0});
    sector->transform().set_local_euler_angles({0, 0, -degrees});
    widgets::label(sector, "prize", {0, 0}, {150, 56}, "", 40, engine::Color::white());
  }
  // Hung on the panel and not on the circle, so turning the circle carries the sectors along but
  // not the pointer. Its centre is at y = -30 + 320 + 10 = 300, just above the rim.
  widgets::picture(panel, "pointer", {kWheelCentre.x, kWheelCentre.y + kWheelSize / 2 + 10}, {90, 90}, "ui/wheel_pointer");

  const float right = 400;
  localized(widgets::label(panel, "wonCaption", {right, 200}, {520, 70}, "wheel_won", 44, kSoft), "wheel_won");
  widgets::picture(panel, "coin", {right - 110, 110}, {80, 80}, "ui/coin");
  wheel->RewardedCoinText = widgets::label(panel, "RewardedCoinText", {right + 40, 110}, {240, 90}, "0", 72, kGold,
                                           engine::TextAlign::Left);
  engine::Button* spin = widgets::button(panel, "spinnButton", {right, -120}, {360, 120}, "ui/button_green", "", 48);
  localized(widgets::label(spin->game_object(), "caption", {0, 3}, {320, 90}, "spin", 52), "spin");
  spin->on_click.subscribe([wheel] { wheel->TurnWheel(); });
  // Shares its centre (400, -120) with the spin button, so the two overlap whenever both are
  // shown. The manager gets both objects below to switch between them.
  engine::Button* video = widgets::button(panel, "watchVideo", {right, -120}, {520, 130}, "ui/button_blue", "", 36);
  localized(widgets::label(video->game_object(), "caption", {0, 3}, {480, 100}, "watch_video_spin", 34), "watch_video_spin");
  video->on_click.subscribe([wheel] { wheel->WatchVideo(); });

  wheel->Spinner = root;
  wheel->Circle = circle;
  wheel->spinnButton = spin->game_object();
  wheel->watchVideo = video->game_object();
  root->set_active(false);
  manager->set_active(true);
  return wheel;
}

// The menu matters only when no manager exists yet; otherwise the existing one is used again,
// under the parent it already has.
FortuneWheelManager* open_wheel_panel(GameObject* menu) {
  FortuneWheelManager* wheel = FortuneWheelManager::instance ? FortuneWheelManager::instance : build_wheel_panel(menu);
  wheel->OnClickSpinner();
  wheel->ShowWheel(true);
  return wheel;
}

}  // namespace zorvi::game
