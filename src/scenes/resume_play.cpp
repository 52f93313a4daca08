/*
 * Asks on the menu whether to take up a saved round, and at the table plays it again to where it
 * stopped. Going on hands the record to RoundSave and loads the game scene; the table then gets a
 * ResumeReplay behind a cover. Each frame it compares RoundSave's count of repeated steps with the
 * count it last saw, and when the human is asked for the next recorded step it queues a click on
 * that card. RoundSave is the state both halves share, so the record must be taken up before the
 * scene loads.
 */
#include "scenes/resume_play.h"

#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "menu/scene_controller.h"
#include "scenes/menu_widgets.h"
#include "scenes/panel_fit.h"
#include "scenes/panel_parts.h"
#include "seats/player.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/saved_round.h"
#include "text/localization_manager.h"

namespace zorvi::game {

using engine::GameObject;

namespace {

// The card of the human's hand that makes `step` again, when it can be
// clicked now.
GameObject* cardFor(const Player& human, const RoundStep& step) {
  // A hide step marked byJoker matches the first clickable joker in the hand, whatever its CV;
  // other hide steps need the same CV. Any other step needs the same CV on a card that also looks
  // enabled. Null makes update() try again on a later frame.
  for (GameObject* g : human.handCards) {
    const Card* c = cardOf(g);
    if (!c || !c->button) continue;
    if (step.kind == RoundStep::Kind::Hide) {
      if (step.byJoker ? c->isJoker() : c->CV == step.card) return g;
    } else if (c->CV == step.card && Player::looksEnabled(g)) {
      return g;
    }
  }
  return nullptr;
}

}  // namespace

void ResumeReplay::start() {
  engine().application().catching_up = true;
  since_ = engine().time().unscaled_time;
}

void ResumeReplay::on_destroy() {
  // A table destroyed halfway must still clear the flag, or the application would stay undrawn and
  // silent in the next scene.
  if (!done_) engine().application().catching_up = false;
}

void ResumeReplay::finish() {
  done_ = true;
  engine().application().catching_up = false;
  if (cover) cover->set_active(false);
  engine::log("The game is back where it was left");
}

void ResumeReplay::update() {
  if (done_) return;
  const double now = engine().time().unscaled_time;
  if (!RoundSave::live()) {
    // Before the boot, the record is still waiting for the table; without
    // one there is nothing to play again.
    if (!RoundSave::resuming()) finish();
    return;
  }
  if (!RoundSave::catchingUp()) {
    finish();
    return;
  }
  // Progress is RoundSave's count, not the number of clicks queued, so a click without effect does
  // not restart the wait.
  if (RoundSave::replayedSteps() != seen_) {
    seen_ = RoundSave::replayedSteps();
    since_ = now;
  } else if (now - since_ > kLongestWait) {
    // Steps are numbered from one in the message: with 7 made again, the game goes on from step 8.
    engine::Log::warning("The saved game did not go on for ", kLongestWait, " s; it goes on from step ", seen_ + 1);
    RoundSave::stopCatchingUp();
    finish();
    return;
  }
  Player* human = Player::instance;
  // A click still in the queue holds back the next; otherwise the same card could be queued again
  // before the first click is handled.
  if (!human || !human->isMyTurn() || engine().input().pending() != 0 || BoardManager::isPaused()) return;
  // A table played by itself makes the human's steps again by itself.
  if (engine().find("AutoPlayer")) return;
  const std::optional<RoundStep> step = RoundSave::nextStepOf(human->playerId);
  if (!step) return;
  // The player must be waiting for the same kind of step as the record holds: a card to hide, or a
  // play not yet made this turn.
  const bool asked = step->kind == RoundStep::Kind::Hide ? human->hideCard : !human->isPlayed;
  if (!asked) return;
  if (GameObject* g = cardFor(*human, *step)) engine().push_input(engine::InputEvent::click_on(cardOf(g)->button));
}

void build_resume_replay(GameObject* root) {
  if (!RoundSave::resuming()) return;
  GameObject* holder = engine::create_object("ResumeReplay", root);
  auto* replay = holder->add_component<ResumeReplay>();
  GameObject* cover = engine::create_object("cover", holder);
  widgets::cover(cover, "dim", engine::Color{0.02f, 0.08f, 0.05f, 1});
  widgets::label(cover, "line", {0, 0}, {1400, 120}, text_in_language("resume_catching_up"), 52)->font = font_in_language();
  replay->cover = cover;
  holder->set_as_last_sibling();
}

void build_resume_offer(GameObject* root) {
  if (!RoundSave::enabled) return;
  const std::optional<SavedRound> saved = RoundSave::pending();
  if (!saved) return;
  GameObject* offer = engine::create_object("ResumeOffer", root);
  // Written in the language chosen, or in English before one is (a table
  // started from the command line on a first start): the menu is built
  // again when the language changes.
  widgets::cover(offer, "dim", panel_parts::kDim);
  GameObject* panel = widgets::picture(offer, "panel", {0, 0}, {1100, 620}, "ui/panel");
  panel_fit::fit(panel, {1100, 620});
  auto written = [panel](const char* name, engine::Vec2 at, engine::Vec2 size, std::string text, float points,
                         engine::Color colour) {
    widgets::label(panel, name, at, size, std::move(text), points, colour)->font = font_in_language();
  };
  written("title", {0, 240}, {900, 90}, text_in_language("resume_title"), 60, panel_parts::kGold);
  written("text", {0, 90}, {960, 170}, text_in_language("resume_text"), 42, engine::Color::white());
  written("boot", {0, -40}, {900, 70}, text_in_language("resume_boot") + " " + std::to_string(saved->boot), 38,
          panel_parts::kGold);
  auto answer = [panel](const char* name, float x, const char* picture, const char* key) {
    engine::Button* b = widgets::button(panel, name, {x, -200}, {380, 110}, picture, text_in_language(key), 40);
    if (GameObject* caption = b->game_object()->find_child("caption"))
      caption->get_component<engine::Label>()->font = font_in_language();
    return b;
  };
  // The answer's handler outlives this function, so it captures its own copy of the round.
  const SavedRound game = *saved;
  answer("giveUp", -230, "ui/button_red", "resume_give_up")->on_click.subscribe([offer] {
    RoundSave::giveUp();
    offer->set_active(false);
  });
  // takeUp comes before LoadScene because build_resume_replay asks RoundSave whether a game is
  // being resumed while the table is built.
  answer("goOn", 230, "ui/button_green", "resume_go_on")->on_click.subscribe([offer, game] {
    RoundSave::takeUp(game);
    offer->set_active(false);
    if (SceneController* sc = SceneController::instance) sc->LoadScene(SceneController::GAME);
  });
  offer->set_as_last_sibling();
}

}  // namespace zorvi::game
