#include "scenes/game_menu.h"

#include "menu/game_settings.h"
#include "menu/scene_controller.h"
#include "menu/ui_clips.h"
#include "scenes/menu_widgets.h"
#include "table/board_manager.h"
#include "table/score_board.h"
#include "text/localized_text.h"
#include "text/sound_manager.h"

namespace zorvi::game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kOnGold{0.2f, 0.12f, 0.02f, 1};  // dark letters read on the gold button
constexpr Vec3 kMenuOpen{760, 0, 0};
constexpr Vec3 kMenuClosed{1200, 0, 0};

// The label follows the player's language from now on; its authored text is
// the English of the key.
void keyed(engine::Label* label, const char* key) {
  if (label) label->game_object()->add_component<LocalizedText>()->key = key;
}
void keyed(engine::Button* button, const char* key) { keyed(engine::first_label(button->game_object()), key); }

// A panel over a dimmed table that catches every click behind it.
GameObject* modal(GameObject* parent, const char* name, engine::Vec2 size) {
  GameObject* holder = engine::create_object(name, parent);
  widgets::cover(holder, "dim", kDim);
  widgets::picture(holder, "panel", {0, 0}, size, "ui/panel");
  return holder;
}

void buildExitQuestion(GameObject* root, GameSettings* menu) {
  GameObject* exit = modal(root, "Exit", {780, 420});
  GameObject* panel = exit->find_child("panel");
  menu->warningText = widgets::label(panel, "Question", {0, 70}, {700, 120}, "", 48);
  auto* yes = widgets::button(panel, "Yes", {-160, -110}, {260, 100}, "ui/button_red", "Yes", 44);
  auto* no = widgets::button(panel, "No", {160, -110}, {260, 100}, "ui/button_green", "No", 44);
  keyed(yes, "yes");
  keyed(no, "no");
  yes->on_click.subscribe([menu, exit] {
    exit->set_active(false);
    menu->DoConfirmQuitYes();
  });
  no->on_click.subscribe([menu, exit] {
    exit->set_active(false);
    menu->DoConfirmQuitNo();
  });
  menu->exit = exit;
}

void buildCoinsWarning(GameObject* root, GameSettings* menu) {
  GameObject* popup = modal(root, "WarningPopup", {780, 400});
  GameObject* panel = popup->find_child("panel");
  keyed(widgets::label(panel, "Text", {0, 60}, {700, 160}, "Not enough coins for this table", 44), "table_not_enough_coins");
  engine::Button* ok = widgets::button(panel, "Ok", {0, -110}, {260, 100}, "ui/button_gold", "OK", 44);
  keyed(ok, "ok");
  ok->on_click.subscribe([popup] { popup->set_active(false); });
  popup->set_active(false);
  menu->warningPopup = popup;
}

// The panel that slides in from the right edge.
void buildSlideIn(GameObject* root, GameSettings* menu, SoundManager* sound) {
  GameObject* overlay = widgets::cover(root, "MenuOverlay", kDim);
  overlay->add_component<engine::Button>()->on_click.subscribe([menu] { menu->Toggle(); });
  menu->Overlay = overlay;

  GameObject* panel = widgets::picture(root, "SlideMenu", {kMenuClosed.x, kMenuClosed.y}, {400, 640}, "ui/panel");
  auto* animator = panel->add_component<engine::Animator>();
  auto* slide = panel->add_component<SlideClip>();
  slide->closedPosition = kMenuClosed;
  slide->openPosition = kMenuOpen;
  menu->animator = animator;
  keyed(widgets::label(panel, "Title", {0, 250}, {340, 70}, "Menu", 48, {1, 0.85f, 0.45f, 1}), "menu");
  engine::Button* resume = widgets::button(panel, "Resume", {0, 140}, {300, 96}, "ui/button_green", "Resume", 40);
  keyed(resume, "table_resume");
  resume->on_click.subscribe([menu] { menu->Toggle(); });
  engine::Button* speaker = widgets::button(panel, "Speaker", {0, 10}, {110, 110}, "ui/speaker_on", "");
  speaker->on_click.subscribe([] {
    if (SoundManager::instance) SoundManager::instance->changeStatus();
  });
  if (sound) sound->volumeImage = speaker->game_object()->get_component<engine::Image>();
  engine::Button* quit = widgets::button(panel, "Quit", {0, -140}, {300, 96}, "ui/button_red", "Quit", 40);
  keyed(quit, "table_quit");
  quit->on_click.subscribe([menu] {
    if (GameObject* e = menu->exit.get()) e->set_active(true);
    menu->OnExitClick();
  });
}

// While the table is paused the pause button is lit gold and a plate in the
// middle of the felt says so.
class PausedLook : public engine::Behaviour {
 public:
  engine::Image* button = nullptr;
  engine::Label* caption = nullptr;
  GameObject* banner = nullptr;

 protected:
  void start() override {
    show(BoardManager::isPaused());
    rest();
  }
  void update() override {
    if (BoardManager::isPaused() != shown_) show(!shown_);
    rest();
  }
  bool idle() const override { return BoardManager::isPaused() == shown_; }

 private:
  void show(bool paused) {
    shown_ = paused;
    if (button) button->picture = paused ? "ui/button_gold" : "ui/button_blue";
    if (caption) caption->color = paused ? kOnGold : Color::white();
    if (banner) banner->set_active(paused);
  }
  // Asleep until the time scale changes.
  void rest() {
    if (!following_) engine().wake_on_time_scale(this);
    following_ = true;
    sleep();
  }
  bool shown_ = false;
  bool following_ = false;
};

// The caption of a button at the table's edge may take its whole width but
// for the rounded ends: "Bots' cards" in Gujarati and Hindi needs nearly
// all of it, and at the sizes a small or tall window rounds its letters to
// it would otherwise wrap onto two lines. Centred, the shorter captions lie
// where they did.
void roomyCaption(engine::Button* button) {
  engine::Label* caption = engine::first_label(button->game_object());
  if (!caption) return;
  engine::Transform& t = caption->game_object()->transform();
  t.set_size({button->transform().size().x * 0.96f, t.size().y});
}

// Small buttons at the right edge for the table itself.
void buildTableControls(GameObject* root, GameSettings* menu) {
  engine::Button* open = widgets::button(root, "MenuButton", {850, -490}, {200, 78}, "ui/button_gold", "Menu", 30);
  if (engine::Label* caption = engine::first_label(open->game_object())) caption->color = kOnGold;
  keyed(open, "menu");
  open->on_click.subscribe([menu] { menu->Toggle(); });
  menu->settinButtonImage = open->game_object()->get_component<engine::Image>();
  menu->slideOutImg = "ui/button_gold";
  menu->slideInImg = "ui/button_grey";
  engine::Button* pause = widgets::button(root, "PauseGame", {850, -405}, {200, 70}, "ui/button_blue", "Pause", 30);
  keyed(pause, "table_pause");
  pause->on_click.subscribe([] {
    if (BoardManager::instance) BoardManager::instance->PauseGame();
  });
  GameObject* banner = widgets::picture(root, "PausedBanner", {0, 0}, {320, 96}, "ui/panel");
  engine::Label* paused = widgets::label(banner, "Text", {0, 2}, {290, 70}, "Paused", 48, {1, 0.85f, 0.45f, 1});
  keyed(paused, "table_paused");
  banner->set_active(false);
  auto* look = root->add_component<PausedLook>();
  look->button = pause->game_object()->get_component<engine::Image>();
  look->caption = engine::first_label(pause->game_object());
  look->banner = banner;
  engine::Button* bots = widgets::button(root, "HideBotsCard", {850, -325}, {200, 70}, "ui/button_blue", "Bots' cards", 30);
  keyed(bots, "table_bots_cards");
  for (engine::Button* b : {open, pause, bots}) roomyCaption(b);
  bots->on_click.subscribe([] {
    if (BoardManager::instance) BoardManager::instance->HideBotsCard();
  });
}

void buildScoreBoardButtons(GameSettings* menu, ScoreBoard* sb) {
  if (!sb || !sb->scoreBoardPopup) return;
  GameObject* board = sb->scoreBoardPopup->find_child("Panel");
  if (!board) board = sb->scoreBoardPopup;
  const float y = ScoreBoardLayout::forSeats(8).buttons;  // moved with the board (ScoreBoard::fitToSeats)
  engine::Button* next = widgets::button(board, "NextRound", {-190, y}, {320, 100}, "ui/button_green", "Next Round", 40);
  keyed(next, "next_round");
  next->on_click.subscribe([menu] { menu->NextRound(); });
  engine::Button* leave = widgets::button(board, "MainMenu", {190, y}, {320, 100}, "ui/button_blue", "Main Menu", 40);
  keyed(leave, "main_menu");
  leave->on_click.subscribe([menu] { menu->DoConfirmQuitYes(); });
}

}  // namespace

GameSettings* buildGameMenu(GameObject* root, ScoreBoard* sb, SoundManager* sound, GameObject* controls) {
  GameObject* holder = engine::create_object("GameMenu", root);
  auto* menu = holder->add_component<GameSettings>();
  buildTableControls(controls ? controls : holder, menu);
  buildSlideIn(holder, menu, sound);
  buildExitQuestion(holder, menu);
  buildCoinsWarning(holder, menu);
  buildScoreBoardButtons(menu, sb);
  if (sb) {
    // The winner's fireworks go off when the result shows.
    for (GameObject* fx : {sb->explosionEffect1, sb->explosionEffect2})
      if (fx) fx->add_component<PlayOnEnable>();
    // The live score pulses when a trick is added to it.
    for (engine::Label* hand : {sb->Team1Hand, sb->Team2Hand})
      if (hand && hand->game_object()->get_component<engine::Animator>())
        hand->game_object()->add_component<StateClip>();
  }
  return menu;
}

}  // namespace zorvi::game
