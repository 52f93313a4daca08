#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/canvas_size.h"
#include "engine/clock.h"
#include "engine/keyboard_focus.h"
#include "engine/log.h"
#include "menu/menu_behavior.h"
#include "menu/ui_clips.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "rewards/coin_burst.h"
#include "online/player_records.h"
#include "online/share_app.h"
#include "scenes/menu_controls.h"
#include "scenes/menu_panels.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_widgets.h"
#include "scenes/panel_fit.h"
#include "scenes/profile_panels.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_flow.h"
#include "scenes/statistics_panel.h"
#include "table/board_manager.h"
#include "scenes/resume_play.h"
#include "table/dealer.h"
#include "text/localization_manager.h"
#include "text/toast_message.h"

namespace zorvi::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kGold{1, 0.85f, 0.45f, 1};

// The boot a deck button's table would have now, kept up to date.
class BootLabel : public engine::Behaviour {
 public:
  void refresh() {
    if (auto* l = game_object()->get_component<engine::Label>())
      l->text = menu::grouped(MenuBehavior::chooseBootValue(Wallet::balance()));
  }

 protected:
  void on_enable() override {
    refresh();
    token_ = Wallet::on_changed.subscribe([this](std::int64_t) { refresh(); });
  }
  void on_disable() override { Wallet::on_changed.unsubscribe(token_); }

 private:
  engine::Event<std::int64_t>::Token token_ = 0;
};

// Lays out the scrolled row: each active child after the one before it, a
// deck's options panel close beside its button.
class TableRow : public engine::Behaviour {
 public:
  static constexpr float kLeft = -850;  // the first button's left edge
  static constexpr float kGap = 100;
  static constexpr float kPanelGap = panel_fit::kDeckPanelGap;

 protected:
  void start() override { layout(); }
  void update() override {
    if (!idle()) layout();
  }
  bool idle() const override { return mask() == laid_; }

 private:
  std::uint32_t mask() const {
    std::uint32_t m = 0;
    for (std::size_t i = 0; i < game_object()->child_count(); ++i)
      if (game_object()->child(i)->active_self()) m |= 1u << i;
    return m;
  }
  void layout() {
    laid_ = mask();
    if (panel_fit::tables_in_lines()) return layout_tall();
    float x = kLeft;
    bool first = true;
    for (const auto& c : game_object()->children()) {
      if (!c->active_self()) continue;
      const bool panel = c->name().ends_with("Options");
      if (!first) x += panel ? kPanelGap : kGap;
      const float w = c->transform().size().x;
      const engine::Vec3 p = c->transform().local_position();
      c->transform().set_local_position({x + w / 2, p.y, p.z});
      x += w;
      first = false;
    }
  }
  // Two lines of two buttons (panel_fit::tall_deck_place), the content
  // never scrolled: a deck's open options take the place of the other
  // button of its line.
  void layout_tall() {
    const panel_fit::TallTables lines = panel_fit::tall_tables();
    std::vector<GameObject*> buttons;
    std::vector<GameObject*> options;  // each button's, while open
    for (const auto& c : game_object()->children()) {
      if (c->name().ends_with("Options")) {
        if (!buttons.empty() && options.size() == buttons.size()) options.back() = c->active_self() ? c.get() : nullptr;
      } else if (c->active_self()) {
        buttons.push_back(c.get());
        options.push_back(nullptr);
      }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::size_t line = std::min<std::size_t>(i / 2, 1);
      const std::size_t first = line * 2;
      int open = -1;
      for (std::size_t j = first; j < std::min(first + 2, buttons.size()); ++j)
        if (options[j]) open = static_cast<int>(j - first);
      const panel_fit::DeckPlace place = panel_fit::tall_deck_place(static_cast<int>(i - first), open);
      const float y = lines.line_y[line];
      buttons[i]->transform().set_local_position({place.button_x, y, 0});
      if (options[i]) options[i]->transform().set_local_position({place.options_x, y, 0});
    }
  }
  std::uint32_t laid_ = ~0u;
};

GameObject* deck_button(GameObject* content, MenuBehavior* menu, int deck) {
  engine::Button* b = widgets::button(content, "deck" + std::to_string(deck), {0, 40}, panel_fit::kDeckButton, "ui/panel_light",
                                      "", 40);
  b->game_object()->get_component<engine::Image>()->tint = {0.45f, 0.6f, 1.0f, 1};
  GameObject* o = b->game_object();
  menu::keyed(o, "title", {0, 200}, {340, 80}, ("deck_" + std::to_string(deck)).c_str(), 56, kGold);
  static const char* players[4] = {"players_4", "players_4", "players_6", "players_8"};
  menu::keyed(o, "players", {0, 130}, {340, 60}, players[deck - 1], 32);
  for (int i = 0; i < deck; ++i) {
    const float x = (static_cast<float>(i) - (deck - 1) / 2.0f) * 46;
    GameObject* card = widgets::picture(o, "card" + std::to_string(i), {x, -20}, {130, 200}, "card/back/0");
    card->transform().set_local_euler_angles({0, 0, -(static_cast<float>(i) - (deck - 1) / 2.0f) * 8});
    card->get_component<engine::Image>()->raycast_target = false;
  }
  menu::keyed(o, "bootLabel", {0, -160}, {340, 50}, "boot", 32, {1, 1, 1, 0.85f});
  widgets::picture(o, "coin", {-95, -215}, {50, 50}, "ui/coin")->get_component<engine::Image>()->raycast_target = false;
  widgets::label(o, "boot", {30, -215}, {200, 56}, "", 40, kGold, engine::TextAlign::Left)
      ->game_object()
      ->add_component<BootLabel>();
  b->on_click.subscribe([menu, deck] { menu->OnDeckButtonClick(deck); });
  return o;
}

GameObject* deck_options(GameObject* content, MenuBehavior* menu, int deck) {
  GameObject* panel =
      widgets::picture(content, "deck" + std::to_string(deck) + "Options", {0, 40},
                       {panel_fit::kDeckOptionsWidth, panel_fit::kDeckButton.y}, "ui/panel");
  panel->add_component<engine::Animator>();
  panel->add_component<StateClip>();
  engine::Toggle* joker = menu::toggle(panel, "joker", {0, 200}, {440, 76}, "with_jokers", 38);
  joker->set_is_on(true, false);
  // One deck is always played without jokers.
  if (deck == 1) {
    joker->set_is_on(false, false);
    joker->game_object()->set_active(false);
  }
  auto mode = [&](const char* name, float y, const char* picture, const char* key, const char* info, int choice) {
    engine::Button* b = widgets::button(panel, name, {0, y}, {500, 200}, picture, "");
    menu::keyed(b->game_object(), "caption", {0, 45}, {440, 70}, key, 48);
    menu::keyed(b->game_object(), "info", {0, -35}, {450, 90}, info, 26, {1, 1, 1, 0.9f});
    b->on_click.subscribe([menu, choice] { menu->OnClick(choice); });
  };
  mode("katte", 50, "ui/button_green", "mode_katte", "mode_katte_info", 2 * deck - 1);
  mode("hide", -170, "ui/button_blue", "mode_hide", "mode_hide_info", 2 * deck);
  switch (deck) {
    case 1: menu->deck1WithJoker = joker, menu->deck1Options = panel; break;
    case 2: menu->deck2WithJoker = joker, menu->deck2Options = panel; break;
    case 3: menu->deck3WithJoker = joker, menu->deck3Options = panel; break;
    default: menu->deck4WithJoker = joker, menu->deck4Options = panel; break;
  }
  return panel;
}

void build_header(GameObject* root, MenuBehavior* menu) {
  GameObject* header = engine::create_object("Header", root);
  // The profile header (picture, name, balance) is at the top left
  // (build_profile_header of scenes/profile_panels.h).
  menu::keyed(header, "title", {0, 462}, {520, 150}, "zorvi", 110, kGold);

  engine::Button* free = menu::keyed_button(header, "freeCoins", {410, 474}, {260, 90}, "ui/button_gold", "free_coins", 32);
  menu->freeCoins = free->game_object();
  // A rewarded video for coins.
  free->on_click.subscribe([] {
    if (AdManager::instance) AdManager::instance->ShowAd(2);
  });
}

void build_bottom(GameObject* root, MenuBehavior* menu, const RewardPanels& panels, GameObject* rules,
                  GameObject* custom) {
  GameObject* bar = engine::create_object("BottomButtons", root);
  bar->transform().set_local_position({0, -445, 0});
  auto add = [&](const char* name, float x, const char* picture, const char* key, std::function<void()> fn) {
    menu::keyed_button(bar, name, {x, 0}, {250, 100}, picture, key, 32)->on_click.subscribe(std::move(fn));
  };
  AchievementInterface* achievements = panels.achievements;
  DailyQuest* quests = panels.quests;
  DailyRewardsInterface* daily = panels.daily;
  add("achievements", -440, "ui/button_blue", "achievements",
      [achievements] { panel_object(achievements)->set_active(true); });
  add("quests", -185, "ui/button_blue", "daily_quests",
      [quests] { quests->AchievementBoard->set_active(true); });
  // The seven-day calendar claims through the daily reward (OnClaimPrize).
  (void)daily;
  add("daily", 70, "ui/button_blue", "daily_reward", [root] { open_calendar_panel(root); });
  add("wheel", 325, "ui/button_gold", "menu_wheel", [root] { open_wheel_panel(root); });
  add("shop", 580, "ui/button_gold", "shop", [root] { open_shop_panel(root); });
  add("exit", 835, "ui/button_red", "exit", [menu] { menu->OnClick(9); });

  GameObject* top = engine::create_object("TopButtons", root);
  top->transform().set_local_position({0, 474, 0});
  menu::keyed_button(top, "rules", {640, 0}, {200, 90}, "ui/button_green", "rules", 32)
      ->on_click.subscribe([rules] { rules->set_active(true); });
  menu::keyed_button(root, "CustomTableButton", {0, -300}, panel_fit::kCustomButton, "ui/button_gold", "custom_table", 32)
      ->on_click.subscribe([custom] { custom->set_active(true); });
}

// On a canvas taller than the landscape one the header and the buttons along
// the bottom keep to the window's edges; the tables and the panels stay in
// the middle.
void keep_bars_to_edges(GameObject* root) {
  const float extra = (engine::canvas_size().y - engine::kBaseCanvasHeight) / 2;
  if (extra <= 0) return;
  auto follow = [extra](GameObject* parent) {
    for (const auto& child : parent->children()) {
      engine::Vec3 p = child->transform().local_position();
      if (p.y > 400) p.y += extra;
      else if (p.y < -400) p.y -= extra;
      else continue;
      child->transform().set_local_position(p);
    }
  };
  follow(root);
  if (GameObject* header = root->find_child("Header")) follow(header);  // the title and the free coins
}

// On a tall canvas (with the height for it) the deck buttons stand in two
// lines, scaled up, with the custom table button below them
// (panel_fit::tall_tables); they no longer scroll.
void lay_out_tall_tables(GameObject* root, MenuBehavior* menu) {
  if (!panel_fit::tables_in_lines()) return;
  const panel_fit::TallTables lines = panel_fit::tall_tables();
  const float s = lines.scale;
  if (GameObject* tables = root->find_child("Tables")) {
    tables->transform().set_local_scale({s, s, 1});
    tables->transform().set_local_position({lines.centre_x, lines.centre_y, 0});
  }
  if (GameObject* custom = root->find_child("CustomTableButton")) {
    custom->transform().set_local_position({lines.centre_x, lines.centre_y + lines.custom_y * s, 0});
    custom->transform().set_local_scale({s, s, 1});
  }
  menu->menuContent->transform().set_local_position({0, 0, 0});
  menu->restScroll = 0;
  menu->deckScroll = {0, 0, 0, 0};
}

// On a tall canvas with the height for it (panel_fit::bars_in_lines) the
// bottom row stands in two lines of larger buttons, and the header's buttons
// at the top right are larger too, the title between them and the profile.
void lay_out_tall_bars(GameObject* root) {
  if (!panel_fit::bars_in_lines()) return;
  const panel_fit::TallBar bar = panel_fit::tall_bar();
  auto place = [](GameObject* o, float x, float y, float scale) {
    if (!o) return;
    o->transform().set_local_position({x, y, 0});
    o->transform().set_local_scale({scale, scale, 1});
  };
  const float s = panel_fit::kTallBarScale;
  if (GameObject* buttons = root->find_child("BottomButtons")) {
    buttons->transform().set_local_position({0, 0, 0});
    const char* upper[3] = {"achievements", "quests", "daily"};
    const char* lower[3] = {"wheel", "shop", "exit"};
    auto widen = [](GameObject* o) {
      if (!o) return;
      const float grow = panel_fit::kTallBarWidth / panel_fit::kBarButton.x;
      for (GameObject* part : {o, o->find_child("caption")})
        if (part) part->transform().set_size({part->transform().size().x * grow, part->transform().size().y});
    };
    for (int i = 0; i < 3; ++i) {
      place(buttons->find_child(upper[i]), bar.upper_x[i + 1], bar.line_y[0], s);
      place(buttons->find_child(lower[i]), bar.lower_x[i], bar.line_y[1], s);
      widen(buttons->find_child(upper[i]));
      widen(buttons->find_child(lower[i]));
    }
  }
  // The chest's timer and its collect button share one place.
  place(root->find_child("ChestButtons"), bar.upper_x[0], bar.line_y[0], s);

  // The top right: settings against the right edge, rules and free coins
  // before it, their tops as far from the top edge as on the landscape canvas.
  const float t = panel_fit::kTallTopScale;
  const engine::Vec2 canvas = engine::canvas_size();
  constexpr float kTopMargin = engine::kBaseCanvasHeight / 2 - 474 - 45;
  const float y = canvas.y / 2 - kTopMargin - 90 * t / 2;
  float right = canvas.x / 2 - panel_fit::kSideMargin;
  auto next = [&](float width) {
    const float x = right - width * t / 2;
    right -= width * t + panel_fit::kTallTopGap;
    return x;
  };
  GameObject* top = root->find_child("TopButtons");
  if (top) top->transform().set_local_position({0, y, 0});
  if (top) place(top->find_child("settings"), next(200), 0, t);
  if (top) place(top->find_child("rules"), next(200), 0, t);
  GameObject* header = root->find_child("Header");
  if (!header) return;
  place(header->find_child("freeCoins"), next(260), y, t);
  // The title in the middle of what is left between the profile and them.
  float left = -canvas.x / 2;
  if (GameObject* profile = root->find_child("ProfileHeader/header"))
    left = profile->transform().position().x + profile->transform().size().x / 2;
  const float free_left = right + panel_fit::kTallTopGap;
  if (GameObject* title = header->find_child("title")) {
    const engine::Vec3 p = title->transform().local_position();
    title->transform().set_local_position({(left + free_left) / 2, p.y, p.z});
    title->transform().set_size({free_left - left - 2 * panel_fit::kTallTopGap, title->transform().size().y});
  }
}

// In a window about as tall as it is wide (panel_fit::bars_beside) the
// header and the bottom row stand in one block with the tables, scaled with
// them: the profile and the top buttons along the top, the title and the
// bottom row's plates in a column beside the tables.
void lay_out_beside(GameObject* root) {
  if (!panel_fit::bars_beside()) return;
  const panel_fit::Beside b = panel_fit::beside();
  const float s = b.scale;
  auto place = [s](GameObject* o, engine::Vec2 at) {
    if (!o) return;
    o->transform().set_local_position({at.x, at.y, 0});
    o->transform().set_local_scale({s, s, 1});
  };
  // The profile header, its top-left corner at the block's.
  if (GameObject* anchor = root->find_child("ProfileHeader")) {
    GameObject* header = anchor->find_child("header");
    const engine::Vec3 off = header ? header->transform().local_position() : engine::Vec3{};
    const engine::Vec2 centre =
        b.at({panel_fit::kBesideMargin + panel_fit::kProfileHeader.x / 2,
              panel_fit::kBesideMargin + panel_fit::kProfileHeader.y / 2});
    place(anchor, {centre.x - off.x * s, centre.y - off.y * s});
  }
  // Settings, rules and free coins from the block's right edge, their tops
  // on its top margin.
  const float y = b.at({0, panel_fit::kBesideMargin + panel_fit::kTopButtonHeight / 2}).y;
  float right = panel_fit::kBeside.x - panel_fit::kBesideMargin;
  auto next = [&](float width) {
    const float x = b.at({right - width / 2, 0}).x;
    right -= width + panel_fit::kTallTopGap;
    return x;
  };
  if (GameObject* top = root->find_child("TopButtons")) {
    top->transform().set_local_position({0, 0, 0});
    place(top->find_child("settings"), {next(200), y});
    place(top->find_child("rules"), {next(200), y});
  }
  GameObject* header = root->find_child("Header");
  if (header) place(header->find_child("freeCoins"), {next(260), y});
  if (GameObject* title = header ? header->find_child("title") : nullptr) {
    place(title, b.at(b.title));
    title->transform().set_size({panel_fit::kBesideColumn, panel_fit::kBesideTitle});
  }
  // The column: the chest's timer (and its collect button, in one place),
  // then the bottom row's buttons, as wide as the timer.
  place(root->find_child("ChestButtons"), b.at(b.plates[0]));
  if (GameObject* buttons = root->find_child("BottomButtons")) {
    buttons->transform().set_local_position({0, 0, 0});
    const char* names[6] = {"achievements", "quests", "daily", "wheel", "shop", "exit"};
    const float grow = panel_fit::kBesideColumn / panel_fit::kBarButton.x;
    for (int i = 0; i < 6; ++i) {
      GameObject* o = buttons->find_child(names[i]);
      place(o, b.at(b.plates[i + 1]));
      if (!o) continue;
      for (GameObject* part : {o, o->find_child("caption")})
        if (part) part->transform().set_size({part->transform().size().x * grow, part->transform().size().y});
    }
  }
}

}  // namespace

void set_default_table() {
  BoardManager::gameMode = GameMode::Katte;
  Dealer::deckCount = 2;
  Dealer::hasJoker = true;
  BoardManager::betAmount = kDefaultBoot;
}

int due_daily_day() {
  platform::SettingsStore& store = UserPrefs::store();
  const engine::DateTime yesterday = engine::clock().now().add_days(-1);
  const std::int32_t y = yesterday.year * 10000 + yesterday.month * 100 + yesterday.day;
  const std::int32_t last = UserPrefs::LastRewardedDay();
  if (store.get_int(DailyRewardsInterface::kPaidDateKey) == y && last >= 1 && last < 7) return last + 1;
  return 1;
}

void build_MainMenu(engine::Engine& engine) {
  GameObject* root = engine.create("MainMenu");
  // The texts first: every label below reads them as it is made.
  if (!LocalizationManager::instance) root->add_component<LocalizationManager>();
  GameObject* bg = widgets::picture(root, "background", {0, 0}, engine::canvas_size(), "bg/0");
  bg->set_tag(SceneController::BackTag);
  // The profile first: its manager runs the first launch, which gives a new
  // player the coins the rest of the menu shows.
  build_profile_header(root);
  // The player's statistics, from the profile panel.
  StatisticsPanel* statistics = build_statistics_panel(root);
  if (GameObject* profile = root->find_child("UserProfile/panel"))
    menu::keyed_button(profile, "statistics", {-380, -300}, {440, 90}, "ui/button_gold", "stats_title", 32)
        ->on_click.subscribe([statistics] { statistics->game_object()->set_active(true); });
  // The player's record on the record server (sent when a name is saved).
  engine::create_object("PlayerRecords", root)->add_component<AddDataHelper>();
  // Sharing the game: the invitation on the clipboard.
  auto* share = engine::create_object("Share", root)->add_component<ShareApp>();
  if (GameObject* profile = root->find_child("UserProfile/panel"))
    menu::keyed_button(profile, "share", {330, -300}, {300, 90}, "ui/button_green", "share", 32)
        ->on_click.subscribe([share] { share->shareText(); });

  GameObject* behaviour = engine::create_object("MenuBehavior", root);
  auto* menu = behaviour->add_component<MenuBehavior>();

  GameObject* tables = engine::create_object("Tables", root);
  GameObject* content = engine::create_object("menuContent", tables);
  content->transform().set_local_position({MenuBehavior::kRestScroll, 0, 0});
  for (int deck = 1; deck <= 4; ++deck) {
    deck_button(content, menu, deck);
    deck_options(content, menu, deck);
  }
  content->add_component<TableRow>();
  menu->menuContent = content;

  build_header(root, menu);
  const RewardPanels panels = build_reward_panels(root);
  CustomeTable* custom = menu::build_custom_table(root);
  HowToPlay* rules = menu::build_rules_panel(root);
  build_bottom(root, menu, panels, rules->game_object(), custom->game_object());

  Settings* settings = menu::build_settings_panel(root);
  menu::keyed_button(root->find_child("TopButtons"), "settings", {850, 0}, {200, 90}, "ui/button_blue", "settings", 32)
      ->on_click.subscribe([settings] { settings->TogglePanel(true); });

  menu->notice = menu::build_notice(root);
  menu->CoinExplosion = root->find_child("CoinBurst");
  menu::build_try_more_apps(root, menu);
  menu::build_language_panel(root);
  build_resume_offer(root);  // a game left unfinished: go on with it, or give it up
  // The panels over the buttons, in this order.
  for (const char* name : {"CustomTablePanel", "RulesPanel", "AchievementsPanel", "QuestsPanel", "DailyRewardPanel",
                           "ChestPanel", "WheelPanel", "ShopPanel", "BuyItemPopup", "CalendarPanel", "UserProfile", "StatisticsPanel", "AvatarsPanel",
                           "PictureFolderPanel", "SettingsPanel", "Notice", "CoinBurst", "TryMoreApps", "LanguagePanel", "ResumeOffer"})
    if (GameObject* panel = root->find_child(name)) panel->set_as_last_sibling();
  keep_bars_to_edges(root);
  lay_out_tall_tables(root, menu);
  lay_out_tall_bars(root);
  lay_out_beside(root);
  // The menu's ads: the chest's interstitial, the videos of its controls.
  engine::create_object("Ads", root)->add_component<AdManager>();
  // Tab and Enter over the controls of the topmost panel; its ring over them all.
  GameObject* focus = engine.create("KeyboardFocus");
  focus->add_component<engine::Canvas>()->sort_order = 90;
  focus->add_component<engine::KeyboardFocus>();
}

bool is_menu_panel(std::string_view name) {
  for (std::string_view n : kMenuPanelNames)
    if (n == name) return true;
  return false;
}

bool open_menu_panel(GameObject* root, std::string_view name) {
  if (!root || !is_menu_panel(name)) return false;
  GameObject* language = root->find_child("LanguagePanel");
  // Any panel but the language choice is shown over a chosen language.
  if (language && name != "language") language->set_active(false);
  if (name == "language" && language) {
    language->set_active(true);
    if (auto* s = language->get_component<LanguageSelection>()) s->set_enabled(false);  // stays shown
  } else if (name == "settings") {
    root->find_child("SettingsPanel")->get_component<Settings>()->TogglePanel(true);
  } else if (name == "rules") {
    root->find_child("RulesPanel")->set_active(true);
  } else if (name == "custom-table") {
    root->find_child("CustomTablePanel")->set_active(true);
  }
  return true;
}

}  // namespace zorvi::game
