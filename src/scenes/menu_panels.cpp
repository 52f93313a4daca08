/*
 * Builds the menu's popups and its sliding settings panel out of pictures, labels and controls. A
 * builder makes a holder object under the given root, lays out a panel in units measured from the
 * panel's centre, and in most cases adds the behaviour that runs the popup, stores the controls in
 * its fields and subscribes it to their events. The callbacks capture raw pointers, so the
 * behaviours and holders must live as long as the controls that call them. The rules pages are the
 * exception to fixed positions: PageBuilder stacks their blocks downwards by estimated height.
 */
#include "scenes/menu_panels.h"

#include "engine/canvas_size.h"
#include "profile/table_pace.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "menu/ui_clips.h"
#include "scenes/menu_controls.h"
#include "scenes/menu_widgets.h"
#include "scenes/panel_fit.h"

namespace zorvi::game::menu {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Enums::Language;

namespace {

constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
constexpr Color kSoft{1, 1, 1, 0.85f};
constexpr Color kDim{0, 0, 0, 0.65f};

// A full-canvas picture that swallows clicks under a panel.
void dim(GameObject* root) { widgets::cover(root, "dim", kDim); }

}  // namespace

// Fills `root` with the dimmed backdrop, the panel, its title and a close button. Closing
// deactivates `root` itself, so pass the popup's own holder and not an object shared with other
// parts of the menu.
GameObject* window(GameObject* root, Vec2 size, const char* title_key) {
  dim(root);
  GameObject* panel = widgets::picture(root, "panel", {0, 0}, size, "ui/panel");
  // The title's width leaves room for the close button on the right. In a panel 1000 wide the
  // title ends at x 350 and the button begins at 385.
  keyed(panel, "title", {0, size.y / 2 - 70}, {size.x - 300, 90}, title_key, 60, kGold);
  widgets::button(panel, "close", {size.x / 2 - 70, size.y / 2 - 70}, {90, 90}, "ui/close", "")
      ->on_click.subscribe([root] { root->set_active(false); });
  panel_fit::fit(panel, size);
  return panel;
}

GameObject* build_notice(GameObject* root) {
  GameObject* notice = engine::create_object("Notice", root);
  GameObject* panel = window(notice, {1000, 560}, "not_enough_coins_title");
  widgets::picture(panel, "coin", {0, 60}, {120, 120}, "ui/coin");
  keyed(panel, "text", {0, -70}, {860, 110}, "not_enough_coins", 42);
  keyed_button(panel, "ok", {0, -190}, {280, 100}, "ui/button_green", "ok", 40)
      ->on_click.subscribe([notice] { notice->set_active(false); });
  // Hidden only once it is complete; the caller activates the returned object to show the notice.
  notice->set_active(false);
  return notice;
}

// Lays out its panel without window(), so there is no close button: the popup is left through
// "yes" or "no". It stays active here and is handed to the menu as a CanvasGroup.
void build_try_more_apps(GameObject* root, MenuBehavior* menu) {
  GameObject* popup = engine::create_object("TryMoreApps", root);
  auto* group = popup->add_component<engine::CanvasGroup>();
  dim(popup);
  GameObject* panel = widgets::picture(popup, "panel", {0, 0}, {1200, 760}, "ui/panel");
  panel_fit::fit(panel, {1200, 760});
  keyed(panel, "title", {0, 300}, {1000, 90}, "try_more_apps", 56, kGold);
  // The more-games list puts its rows here (MenuBehavior::fillMoreGames).
  GameObject* rows = engine::create_object("Rows", panel);
  // The rows' area spans y -90 to 230, between the bottom of the title's box at 255 and the top of
  // the question's at -110.
  rows->transform().set_local_position({0, 70, 0});
  rows->transform().set_size({1080, 320});
  keyed(panel, "question", {0, -150}, {1000, 80}, "exit_question", 44);
  keyed_button(panel, "yes", {-200, -280}, {300, 100}, "ui/button_red", "yes", 40)
      ->on_click.subscribe([] {
        // The hook is looked up at the click, so it may be set after the popup is built; while it
        // is unset the button does nothing.
        if (MenuBehavior::quitApplication) MenuBehavior::quitApplication();
      });
  keyed_button(panel, "no", {200, -280}, {300, 100}, "ui/button_green", "no", 40)
      ->on_click.subscribe([menu] { menu->showTryMoreAppPopUp(false); });
  menu->TryMoreAppsPopUp = group;
  // Unlike quitApplication, fillMoreGames is looked up once, right here during the build. It has
  // to be set before this function runs, or the rows stay empty.
  menu->moreGamesRows = rows;
  // The list loads in the background from the start, shown or not.
  if (MenuBehavior::fillMoreGames) MenuBehavior::fillMoreGames(rows);
}

CustomeTable* build_custom_table(GameObject* root) {
  GameObject* popup = engine::create_object("CustomTablePanel", root);
  // Deactivated before anything is added, so the popup is not on show while it is put together.
  popup->set_active(false);
  GameObject* panel = window(popup, {1460, 940}, "custom_table");
  auto* table = popup->add_component<CustomeTable>();
  table->PrivatetablePopup = popup;

  keyed(panel, "decksLabel", {-560, 230}, {260, 70}, "menu_choose_decks", 40, kGold, engine::TextAlign::Left);
  auto* decks = panel->add_component<engine::ToggleGroup>();
  const char* deck_keys[4] = {"deck_1", "deck_2", "deck_3", "deck_4"};
  // Pointers to the four fields let one loop fill them; their order must match deck_keys, since
  // index i picks both the caption and the field.
  engine::ObjectRef<engine::Toggle>* deck_fields[4] = {&table->deak1, &table->deak2, &table->deak3, &table->deak4};
  for (int i = 0; i < 4; ++i) {
    // The centres fall at x -280, -20, 240 and 500, which leaves 20 units between toggles 240
    // wide.
    engine::Toggle* t = toggle(panel, "deak" + std::to_string(i + 1), {-280.0f + 260.0f * i, 230}, {240, 80}, deck_keys[i]);
    t->set_group(decks);
    *deck_fields[i] = t;
  }
  table->deak2->set_is_on(true, false);

  keyed(panel, "modeLabel", {-560, 110}, {260, 70}, "menu_choose_mode", 40, kGold, engine::TextAlign::Left);
  // The panel already carries the decks' ToggleGroup, so the modes get a group on an object of
  // their own. Sharing one group would make a deck and a mode exclude each other.
  GameObject* modes_holder = engine::create_object("modes", panel);
  auto* modes = modes_holder->add_component<engine::ToggleGroup>();
  table->katteMode = toggle(panel, "katteMode", {-190, 110}, {380, 80}, "mode_katte");
  table->hideMode = toggle(panel, "hideMode", {250, 110}, {460, 80}, "mode_hide");
  table->katteMode->set_group(modes);
  table->hideMode->set_group(modes);
  table->katteMode->set_is_on(true, false);

  // Custom tables are always played with jokers: the toggle says so and
  // cannot be turned off.
  table->joker = toggle(panel, "joker", {-150, 0}, {560, 70}, "with_jokers");
  table->joker->set_is_on(true, false);
  table->joker->interactable = false;
  keyed(panel, "jokerNote", {0, -60}, {1200, 50}, "menu_jokers_always", 28, kSoft);

  keyed(panel, "bootLabel", {-350, -150}, {600, 70}, "choose_boot", 40, kGold, engine::TextAlign::Left);
  widgets::picture(panel, "coin", {230, -150}, {60, 60}, "ui/coin");
  // "1000" is only the starting text. Once the slider reports a change, OnSliderChange is called
  // and has this label through coinsText.
  table->coinsText = widgets::label(panel, "coinsText", {420, -150}, {300, 70}, "1000", 52, kGold, engine::TextAlign::Left);
  engine::Slider* s = slider(panel, "betCoinSlider", {0, -240}, {1160, 70});
  table->betCoinSlider = s;
  s->on_value_changed.subscribe([table](float) { table->OnSliderChange(); });

  keyed_button(panel, "create", {0, -365}, {460, 110}, "ui/button_green", "create_table", 44)
      ->on_click.subscribe([table] { table->OnCreate(); });
  return table;
}

Settings* build_settings_panel(GameObject* root) {
  GameObject* holder = engine::create_object("SettingsPanel", root);
  const Vec2 size{780, 1040};
  GameObject* panel = widgets::picture(holder, "panel", {0, 0}, size, "ui/panel");
  // Against the canvas's right edge when open, beyond it when closed, at
  // any scale.
  const float half = size.x / 2 * panel_fit::fit(panel, size);
  auto* animator = holder->add_component<engine::Animator>();
  auto* slide = holder->add_component<SlideClip>();
  slide->parameter = "slideIn";
  slide->closedPosition = {1030 + half, 0, 0};
  slide->openPosition = {950 - half, 0, 0};
  // Starts at the closed position, out of view, so the panel doesn't appear before it is first
  // opened.
  holder->transform().set_local_position(slide->closedPosition);
  auto* settings = holder->add_component<Settings>();
  settings->animator = animator;
  settings->content = panel;

  keyed(panel, "title", {-40, 440}, {560, 90}, "settings", 58, kGold);
  widgets::button(panel, "close", {320, 440}, {90, 90}, "ui/close", "")
      ->on_click.subscribe([settings] { settings->TogglePanel(false); });

  engine::Toggle* audio = toggle(panel, "audioToggle", {-20, 345}, {620, 80}, "sound", 40);
  audio->on_value_changed.subscribe([settings](bool) { settings->toggleAudio(); });
  settings->audioToggle = audio;
  engine::Toggle* notify = toggle(panel, "notificationToggle", {-20, 255}, {620, 80}, "notifications", 40);
  notify->on_value_changed.subscribe([settings](bool) { settings->toggleNotification(); });
  settings->notificationToggle = notify;

  keyed(panel, "levelLabel", {-20, 170}, {620, 70}, "menu_level", 40, kGold, engine::TextAlign::Left);
  GameObject* levels_holder = engine::create_object("levels", panel);
  auto* levels = levels_holder->add_component<engine::ToggleGroup>();
  engine::Toggle* normal = toggle(panel, "normalLevel", {-160, 100}, {300, 80}, "menu_level_normal", 38);
  engine::Toggle* expert = toggle(panel, "expertLevel", {170, 100}, {300, 80}, "menu_level_expert", 38);
  normal->set_group(levels);
  expert->set_group(levels);
  // Only the toggle that turns on acts. A switch within the group turns another one off, and that
  // must not choose a level as well.
  normal->on_value_changed.subscribe([settings](bool on) {
    if (on) settings->chooseLevel(false);
  });
  expert->on_value_changed.subscribe([settings](bool on) {
    if (on) settings->chooseLevel(true);
  });
  settings->normalLevel = normal;
  settings->expertLevel = expert;

  // The table's pace: Normal (the authored timings), Fast, Instant.
  keyed(panel, "paceLabel", {-20, 25}, {620, 70}, "menu_pace", 40, kGold, engine::TextAlign::Left);
  GameObject* paces_holder = engine::create_object("paces", panel);
  auto* paces = paces_holder->add_component<engine::ToggleGroup>();
  // The order must follow TablePace's values, because the index is cast to that type when a pace
  // is chosen and also picks the slot in paceToggles.
  const char* paceKeys[3] = {"menu_pace_normal", "menu_pace_fast", "menu_pace_instant"};
  for (int i = 0; i < 3; ++i) {
    engine::Toggle* t = toggle(panel, std::string("pace") + std::to_string(i), {-240.0f + 240.0f * i, -45},
                               {225, 80}, paceKeys[i], 32);
    t->set_group(paces);
    t->on_value_changed.subscribe([settings, i](bool on) {
      if (on) settings->choosePace(static_cast<TablePace>(i));
    });
    settings->paceToggles[static_cast<std::size_t>(i)] = t;
  }

  keyed(panel, "languageLabel", {-20, -135}, {620, 70}, "language", 40, kGold, engine::TextAlign::Left);
  const char* keys[3] = {"language_english", "language_hindi", "language_gujarati"};
  const Language langs[3] = {Language::English, Language::Hindi, Language::Gujarati};
  for (int i = 0; i < 3; ++i) {
    engine::Button* b = widgets::button(panel, std::string("language") + std::to_string(i + 1), {0, -215.0f - 92.0f * i},
                                        {520, 80}, "ui/button_blue", "");
    keyed_in(b->game_object(), "caption", {0, 3}, {440, 66}, keys[i], langs[i], 40);
    // setFonts takes a number from 1, not an index: 1 for English, 2 for Hindi and 3 for Gujarati,
    // in the order of langs.
    b->on_click.subscribe([settings, i] { settings->setFonts(i + 1); });
    settings->languageBtn[static_cast<std::size_t>(i)] = b;
  }
  return settings;
}

namespace {

// Code points of a UTF-8 text.
std::size_t code_points(const std::string& s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so only the first byte of a
  // character counts. A Devanagari letter takes three bytes but adds one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// One page of the rules, laid out into a scroll view: headings, paragraphs
// and two drawn tricks.
class PageBuilder {
 public:
  PageBuilder(GameObject* content, Language language, float width)
      : content_(content), language_(language), width_(width) {}

  void heading(const char* key) { piece(key, 44, kGold, 1.3f); }
  void text(const char* key) { piece(key, language_ == Language::English ? 32 : 34, Color::white(), 1.55f); }
  // Four cards in play order (picture ids), the winner marked, a dead joker
  // greyed, then the caption.
  void trick(const std::vector<std::string>& cards, int winner, int dead, const char* caption_key) {
    // Moves y_ down by a fixed 250 for the cards and lets text() add the caption's own height.
    // `winner` and `dead` are indexes into `cards`; -1 matches no card and so leaves that mark
    // out.
    const float h = 250;
    GameObject* row = engine::create_object(std::string("trick_") + caption_key, content_);
    row->transform().set_local_position({0, -y_ - h / 2, 0});
    row->transform().set_size({width_, h});
    for (std::size_t i = 0; i < cards.size(); ++i) {
      // Centres are 160 apart, at -240, -80, 80 and 240, which centres a row of exactly four
      // cards.
      const float x = -240.0f + 160.0f * static_cast<float>(i);
      GameObject* card = widgets::picture(row, "card" + std::to_string(i), {x, 20}, {130, 200}, cards[i]);
      card->get_component<engine::Image>()->raycast_target = false;
      if (static_cast<int>(i) == dead) {
        card->get_component<engine::Image>()->tint = {0.55f, 0.55f, 0.55f, 1};
        keyed_in(row, "dead", {x, -110}, {150, 40}, "htp_dead", language_, 28, {1, 0.55f, 0.5f, 1});
      }
      if (static_cast<int>(i) == winner) {
        widgets::picture(row, "ring", {x, 20}, {150, 220}, "ui/glow")->get_component<engine::Image>()->raycast_target = false;
        // The ring was added after the card and would cover it. Moving the card to the end puts it
        // back on top, with 10 units of the larger ring showing on each side.
        card->set_as_last_sibling();
        keyed_in(row, "wins", {x, -110}, {150, 40}, "htp_wins", language_, 28, kGold);
      }
    }
    y_ += h;
    text(caption_key);
  }
  float height() const { return y_; }

 private:
  void piece(const char* key, float size, Color colour, float line) {
    const std::string t = authored(key, language_);
    // A generous guess at the lines the text wraps into; the renderer
    // shrinks a text that still does not fit.
    const float per_line = width_ / (size * (language_ == Language::English ? 0.5f : 0.45f));
    const float lines = std::max(1.0f, std::ceil(static_cast<float>(code_points(t)) / per_line));
    const float h = lines * size * line + 16;
    engine::Label* l =
        keyed_in(content_, key, {0, -y_ - h / 2}, {width_, h}, key, language_, size, colour, engine::TextAlign::Left);
    (void)l;
    y_ += h + 8;
  }

  GameObject* content_;
  Language language_;
  float width_;
  // The distance from the content's top to the next free spot. It grows downwards while positions
  // grow upwards, so blocks are placed at -y_ less half their height.
  float y_ = 0;
};

// `taller`: what the panel has grown by in a tall window; the page's window
// takes all of it, so more of the page shows at once. `width`: the panel's
// width, its text wrapped to it.
GameObject* rules_page(GameObject* panel, Language language, std::string name, float taller, float width) {
  GameObject* page = engine::create_object(std::move(name), panel);
  GameObject* view = engine::create_object("Scroll", page);
  view->transform().set_local_position({-30, -40, 0});
  // For a panel 1780 wide the view is 1500 and the text 1460, which leaves a margin of 20 on
  // either side. The view's right edge is then at x 720, short of the arrows, which begin at 735.
  view->transform().set_size({width - 280, 800 + taller});
  GameObject* content = engine::create_object("Content", view);
  auto* scroll = view->add_component<ScrollView>();
  scroll->content = content;
  scroll->viewHeight = 800 + taller;
  PageBuilder b(content, language, width - 320);
  b.heading("htp_h_seats");
  b.text("htp_seats");
  b.heading("htp_h_tens");
  b.text("htp_tens");
  b.heading("htp_h_trick");
  b.text("htp_trick");
  b.heading("htp_h_hakam");
  b.text("htp_hakam");
  b.text("htp_katte");
  b.text("htp_hide");
  b.heading("htp_h_jokers");
  b.text("htp_jokers");
  b.heading("htp_h_examples");
  // Hakam hearts: Q, K of spades, 3 of hearts cuts, 10 of spades.
  b.trick({"card/face/0/49", "card/face/0/50", "card/face/0/27", "card/face/0/47"}, 2, -1, "htp_example_1");
  // Katte: Q of spades, a joker, 3 of clubs sets the Hakam, 5 of spades.
  b.trick({"card/face/0/49", "card/face/0/52", "card/face/0/1", "card/face/0/42"}, 2, 1, "htp_example_2");
  b.heading("htp_h_win");
  b.text("htp_win");
  b.text("htp_zorvikot");
  b.heading("htp_h_boot");
  b.text("htp_boot");
  b.text("htp_daily");
  // Read after the last block, since height() is final only then; a block added below this line
  // would not be counted in the scrolled length.
  scroll->contentHeight = b.height();
  // Arrows beside the window: a chevron of two bars.
  auto arrow = [&](const char* n, float y, float dir, float step) {
    engine::Button* a = widgets::button(page, n, {width / 2 - 110, y}, {90, 90}, "ui/button_grey", "");
    for (int side = -1; side <= 1; side += 2) {
      GameObject* bar = widgets::picture(a->game_object(), side < 0 ? "left" : "right", {side * 11.0f, 0}, {34, 9},
                                         "solid", {0.15f, 0.15f, 0.2f, 1});
      // With dir 1 the left bar turns by 45 degrees and the right by -45, so they meet at the top;
      // dir -1 mirrors them into a downward chevron.
      bar->transform().set_local_euler_angles({0, 0, -side * dir * 45.0f});
      bar->get_component<engine::Image>()->raycast_target = false;
    }
    // Captures by value, because the click comes long after this function's locals are gone.
    a->on_click.subscribe([scroll, step] { scroll->scroll_by(step); });
  };
  // The view grows by `taller` around its centre, so each edge moves by half of it and the arrows
  // move along. A step of 400 is half the view's basic height.
  arrow("up", 300 + taller / 2, 1, -400);
  arrow("down", -380 - taller / 2, -1, 400);
  return page;
}

}  // namespace

HowToPlay* build_rules_panel(GameObject* root) {
  GameObject* popup = engine::create_object("RulesPanel", root);
  popup->set_active(false);
  const Vec2 size{1780, 1040};
  // In a window about as tall as it is wide the page is drawn at the
  // menu's scale (panel_fit::beside), its text wrapped to the narrower
  // width that leaves, as large as in a landscape window; elsewhere it
  // keeps its width and grows in height.
  const float scale = panel_fit::bars_beside() ? panel_fit::beside().scale : 1;
  // Dividing by the scale makes the panel fill the room once it is drawn smaller. At scale 0.5, a
  // room of 800 by 700 gives a layout of 1600 by 1400, and the pages get 360 of extra height.
  const Vec2 laid = scale == 1 ? Vec2{size.x, panel_fit::height_for(size)}
                               : Vec2{std::min(size.x, panel_fit::room().x / scale),
                                      std::max(size.y, panel_fit::room().y / scale)};
  GameObject* panel = window(popup, laid, "how_to_play");
  // Has to follow window(), which has already fitted the same panel; set earlier, this scale could
  // be replaced by that fit.
  if (scale != 1) panel->transform().set_local_scale({scale, scale, 1});
  auto* rules = popup->add_component<HowToPlay>();
  // The slots run English, Hindi, Gujarati. All three pages are built at once in the same place,
  // and none is hidden here.
  rules->texts[0] = rules_page(panel, Language::English, "English", laid.y - size.y, laid.x);
  rules->texts[1] = rules_page(panel, Language::Hindi, "Hindi", laid.y - size.y, laid.x);
  rules->texts[2] = rules_page(panel, Language::Gujarati, "Gujarati", laid.y - size.y, laid.x);
  return rules;
}

LanguageSelection* build_language_panel(GameObject* root) {
  GameObject* popup = engine::create_object("LanguagePanel", root);
  // The backdrop takes the canvas size as it is at the time of building; nothing here resizes it
  // later.
  widgets::picture(popup, "background", {0, 0}, engine::canvas_size(), "bg/0");
  dim(popup);
  GameObject* panel = widgets::picture(popup, "panel", {0, 0}, {1200, 860}, "ui/panel");
  panel_fit::fit(panel, {1200, 860});
  const char* names[3] = {"language_english", "language_hindi", "language_gujarati"};
  const Language langs[3] = {Language::English, Language::Hindi, Language::Gujarati};
  auto* selection = popup->add_component<LanguageSelection>();
  selection->languageSelcetionPanel = popup;
  for (int i = 0; i < 3; ++i) {
    // The same question is written once in each language, as the player may not yet have chosen
    // one and has to be able to read it.
    keyed_in(panel, std::string("title") + std::to_string(i + 1), {0, 330.0f - 75.0f * i}, {1000, 70}, "choose_language",
             langs[i], i == 0 ? 50 : 44, kGold);
    engine::Button* b = widgets::button(panel, std::string("language") + std::to_string(i + 1),
                                        {0, 20.0f - 150.0f * i}, {640, 124}, "ui/button_blue", "");
    keyed_in(b->game_object(), "caption", {0, 4}, {560, 96}, names[i], langs[i], 54);
    // The number passed is again i + 1, so it must stay in step with the order of names and langs.
    b->on_click.subscribe([selection, i] { selection->OnLanguageButton(i + 1); });
  }
  return selection;
}

}  // namespace zorvi::game::menu
