/*
 * Turns menu input into a table configuration and a scene load, and runs the way out of the game.
 * MenuBehavior and CustomeTable both check the balance first, then put the table into statics
 * through write_table, and only then ask the scene controller for the game scene, so the table
 * finds its values set. Back-key presses raise exitCount, and update calls DoExit when it reaches
 * two. Scrolling, delayed hiding and the end of the coin burst run as sequences alongside.
 */
#include "menu/menu_behavior.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "menu/scene_controller.h"
#include "online/more_games.h"
#include "profile/wallet.h"
#include "rewards/coin_burst.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "text/toast_message.h"

namespace zorvi::game {

namespace {

// The low 32 bits of a value as a signed number.
std::int32_t low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

void write_table(GameMode mode, int deck, bool hasJoker, int betAmt) {
  BoardManager::gameMode = mode;
  Dealer::deckCount = deck;
  Dealer::hasJoker = hasJoker;
  // A boot of 0 means the caller names none, and the balance decides. OnClick passes 0 on purpose;
  // a custom table with its slider at 0 ends up here too.
  if (betAmt == 0) betAmt = low32(MenuBehavior::chooseBootValue(Wallet::balance()));
  BoardManager::betAmount = betAmt;
}

// ---- MenuBehavior -------------------------------------------------------

engine::GameObject* MenuBehavior::options(int choice) const {
  // Choices count from 1; any other number gives nullptr, which callers test for.
  switch (choice) {
    case 1: return deck1Options.get();
    case 2: return deck2Options.get();
    case 3: return deck3Options.get();
    case 4: return deck4Options.get();
    default: return nullptr;
  }
}

engine::Toggle* MenuBehavior::jokerToggle(int choice) const {
  switch (choice) {
    case 1: return deck1WithJoker.get();
    case 2: return deck2WithJoker.get();
    case 3: return deck3WithJoker.get();
    case 4: return deck4WithJoker.get();
    default: return nullptr;
  }
}

void MenuBehavior::start() {
  for (int i = 1; i <= 4; ++i)
    if (engine::GameObject* p = options(i)) p->set_active(false);
  if (engine().scenes().active_scene_name() == SceneController::MAINMENU) showTryMoreAppPopUp(false);
  // An emptied hook counts as offline; calling an empty std::function would throw.
  if (engine::GameObject* f = freeCoins.get()) f->set_active(isInternetAvailabel && isInternetAvailabel());
}

void MenuBehavior::OnClick(int choice) {
  if (choice == 9) {
    DoExit();
    return;
  }
  if (choice < 1 || choice > 8) return;
  // Odd buttons are Katte, even ones Hide; two buttons per deck count.
  const int deck = (choice + 1) / 2;
  // Choices 5 and 6 both give deck 3, as (5+1)/2 and (6+1)/2 are 3 in integer division; 5 is then
  // Katte and 6 Hide.
  const GameMode mode = choice % 2 == 1 ? GameMode::Katte : GameMode::Hide;
  engine::Toggle* joker = jokerToggle(deck);
  SceneConfig(mode, deck, joker && joker->is_on(), 0);
}

void MenuBehavior::SceneConfig(GameMode mode, int deck, bool hasJoker, int betAmt) {
  const std::int64_t coins = Wallet::balance();
  // With the 0 that OnClick passes, only a balance of 0 or below is refused here.
  if (coins == 0 || coins < static_cast<std::int64_t>(betAmt)) {
    engine::Log::info("MenuBehavior: not enough coins (", coins, ") for a boot of ", betAmt);
    if (engine::GameObject* n = notice.get()) n->set_active(true);
    return;
  }
  // The boot is not compared with the balance again: a balance of 1 to 99
  // still opens a table whose boot is 100.
  write_table(mode, deck, hasJoker, betAmt);
  // Runs on the controller, whose object is kept across scene loads, because the steps after the
  // load still have to take the loading screen down.
  if (SceneController* sc = SceneController::instance)
    sc->start_sequence(sc->LoadSceneWithName(SceneController::GAME).named("LoadSceneWithName"));
}

std::int64_t MenuBehavior::chooseBootValue(std::int64_t c) {
  const std::int32_t c32 = low32(c);
  // 32-bit arithmetic throughout; the boot drops at each bracket's edge.
  std::int32_t boot = 0;
  // Dividing before multiplying rounds the boot down to a multiple of 100: 250750 gives 250 * 100
  // = 25000. At an edge, 500000 gives 50000 but 500001 gives 250 * 100 = 25000. The brackets that
  // use c32 end at 100000000, so narrowing to 32 bits loses nothing there.
  if (c <= 1000) boot = 100;
  else if (c <= 500000) boot = c32 / 1000 * 100;
  else if (c <= 5000000) boot = c32 / 2000 * 100;
  else if (c <= 10000000) boot = c32 / 3000 * 100;
  else if (c <= 50000000) boot = c32 / 4000 * 100;
  else if (c <= 100000000) boot = c32 / 5000 * 100;
  else boot = 1500000;
  return boot;
}

std::int64_t MenuBehavior::chooseBootValue() const { return chooseBootValue(Wallet::balance()); }

bool MenuBehavior::CanPlay(int coins) const { return Wallet::can_play(coins); }

void MenuBehavior::OnDeckButtonClick(int choice) {
  engine::GameObject* panel = options(choice);
  // Leaves before the loop at the end, so a wrong number closes no panel, and keeps the deckScroll
  // index within 0..3.
  if (choice < 1 || choice > 4) return;
  if (panel) {
    if (panel->active_self()) {
      if (auto* animator = panel->get_component<engine::Animator>()) animator->play("Close");
      // The callback runs after a delay, when the panel may be gone, so it keeps a reference it
      // can test instead of the raw pointer.
      engine::ObjectRef<engine::GameObject> p = panel;
      start_sequence(WaitAndDo(static_cast<float>(kPanelCloseSeconds), [p] {
                       if (p) p->set_active(false);
                     }).named("WaitAndDo"));
      // With no panel open the row goes back to where all four decks show
      // (the buttons before a far panel would otherwise stay out of sight).
      start_sequence(setPosition(menuContent, {restScroll, 0, 0}, static_cast<float>(kScrollSeconds)).named("setPosition"));
    } else {
      panel->set_active(true);
      start_sequence(setPosition(menuContent, {deckScroll[static_cast<std::size_t>(choice - 1)], 0, 0},
                                 static_cast<float>(kScrollSeconds))
                         .named("setPosition"));
    }
  }
  // Keeps at most one options panel open; the others vanish at once, without the closing
  // animation.
  for (int i = 1; i <= 4; ++i)
    if (i != choice)
      if (engine::GameObject* other = options(i)) other->set_active(false);
}

// Adds each frame's share of the duration to t until it reaches 1, so value must be above 0.
engine::Sequence MenuBehavior::setPosition(engine::ObjectRef<engine::GameObject> trans, engine::Vec3 pos,
                                           float value) {
  if (!trans) co_return;
  const float rate = 1 / value;
  float t = 0;
  const engine::Vec3 start = trans->transform().local_position();
  while (t < 1) {
    t += static_cast<float>(engine::Time::delta_time()) * rate;
    const float u = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep: slow at both ends. A quarter of the way through a move from -95 to -587, s is
    // 0.0625 * 2.5 = 0.15625 and x is about -171.9.
    const float s = u * u * (3 - 2 * u);
    // Tested again on every pass, since the object can disappear while the sequence waits for the
    // next frame.
    if (!trans) co_return;
    trans->transform().set_local_position(u >= 1 ? pos : start + (pos - start) * s);
    co_await engine::end_of_frame();
  }
}

engine::Sequence MenuBehavior::WaitAndDo(float time, std::function<void()> callback) {
  co_await engine::wait_seconds(time);
  if (callback) callback();
}

void MenuBehavior::update() {
  if (engine::Input::back_pressed()) {
    ++exitCount;
    showShortToast(toast_texts::kClickAgainToExit);
    // The first press starts the timer and a later one does not extend it, so the count returns to
    // 0 three seconds after the first press.
    if (!is_invoking("disableDoubleClick"))
      invoke("disableDoubleClick", kDoubleClickSeconds, [this] { disableDoubleClick(); });
  }
  if (exitCount == 2) {
    // A timer left running could wipe out the first press of a later exit attempt too early.
    cancel_invoke("disableDoubleClick");
    DoExit();
  }
  // A burst asked of the shared burst (a reward claimed) while the menu's
  // burst object is hidden: shown the menu's way.
  if (burst_waiting()) ShowCoinExplosion();
}

bool MenuBehavior::burst_waiting() const {
  engine::GameObject* o = CoinExplosion.get();
  // An active burst object needs no help. ShowCoinExplosion activates it, which makes this false
  // again and keeps update from restarting the burst every frame.
  if (!o || o->active_self()) return false;
  auto* effect = o->get_component<engine::ParticleEffect>();
  return effect && effect->is_playing();
}

bool MenuBehavior::idle() const { return exitCount != 2 && !burst_waiting(); }

// Has three outcomes: offline, the popup opens without its rows being filled; online with no saved
// list, the game quits; online with a list, the popup opens and its rows are filled.
void MenuBehavior::DoExit() {
  // Cleared first, because the popup may leave the menu running and update would otherwise call
  // this again in the next frame.
  exitCount = 0;
  if (!isInternetAvailabel || !isInternetAvailabel()) {
    showTryMoreAppPopUp(true);
    return;
  }
  if (!loadSavedMoreGames || !loadSavedMoreGames()) {
    engine::Log::info("MenuBehavior: no saved more-games list; quitting");
    if (quitApplication) quitApplication();
    return;
  }
  showTryMoreAppPopUp(true);
  MoreGames::isLoaded = true;
  MoreGames::startLoading = true;
  if (fillMoreGames && moreGamesRows) fillMoreGames(moreGamesRows.get());
}

void MenuBehavior::showTryMoreAppPopUp(bool state) {
  engine::CanvasGroup* g = TryMoreAppsPopUp.get();
  if (!g) return;
  // The three values change together, so the invisible popup takes no clicks from the menu beneath
  // it.
  g->alpha = state ? 1.0f : 0.0f;
  g->interactable = state;
  g->blocks_raycasts = state;
}

void MenuBehavior::ShowCoinExplosion() {
  engine::GameObject* o = CoinExplosion.get();
  if (!o) return;
  o->set_active(true);
  // A CoinBurst component takes precedence; the plain particle effect is played only when there is
  // none.
  if (auto* burst = o->get_component<CoinBurst>()) burst->play();
  else if (auto* effect = o->get_component<engine::ParticleEffect>()) effect->play();
  engine::ObjectRef<engine::GameObject> ref = o;
  // Owned by the menu, not by the burst: it must outlive the burst's hiding.
  start_sequence(WaitAndDo(static_cast<float>(kCoinBurstSeconds), [ref] {
                   if (!ref) return;
                   if (auto* effect = ref->get_component<engine::ParticleEffect>()) effect->stop();
                   ref->set_active(false);
                 }).named("CoinExplosion"));
}

// ---- CustomeTable -------------------------------------------------------

void CustomeTable::start() {
  if (engine::Slider* s = betCoinSlider.get()) {
    // Whole steps leave no fraction for the integer cast in OnSliderChange to cut off.
    s->set_whole_numbers(true);
    s->set_range(0, static_cast<float>(Wallet::balance()));
  }
  coins = kDefaultCoins;
  if (engine::Slider* s = betCoinSlider.get()) s->set_value(static_cast<float>(kDefaultCoins), false);
  if (engine::Label* l = coinsText.get()) l->text = std::to_string(coins);
}

void CustomeTable::OnSliderChange() {
  if (engine::Slider* s = betCoinSlider.get()) coins = static_cast<std::int32_t>(s->value());
  if (engine::Label* l = coinsText.get()) l->text = std::to_string(coins);
}

// Toggles are tested in order and the first one that is on wins. With none on, the table is Katte
// with 2 decks.
void CustomeTable::OnCreate() {
  auto on = [](const engine::ObjectRef<engine::Toggle>& t) { return t && t->is_on(); };
  GameMode mode = GameMode::Katte;
  if (on(katteMode)) mode = GameMode::Katte;
  else if (on(hideMode)) mode = GameMode::Hide;
  int deck = 2;
  if (on(deak1)) deck = 1;
  else if (on(deak2)) deck = 2;
  else if (on(deak3)) deck = 3;
  else if (on(deak4)) deck = 4;
  SceneConfig(mode, deck, true, coins);
}

void CustomeTable::SceneConfig(GameMode mode, int deck, bool hasJoker, int betAmt) {
  MenuBehavior* menu = MenuBehavior::instance;
  // Both branches apply the same wallet rule, so the panel also works without a menu instance.
  if (menu ? menu->CanPlay(betAmt) : Wallet::can_play(betAmt)) {
    write_table(mode, deck, hasJoker, betAmt);
    if (SceneController::instance) SceneController::instance->LoadScene(SceneController::GAME);
    return;
  }
  engine::Log::info("CustomeTable: not enough coins (", Wallet::balance(), ") for a boot of ", betAmt);
  // On refusal the table statics keep their earlier values; this panel closes and the menu's
  // notice takes its place.
  if (engine::GameObject* p = PrivatetablePopup.get()) p->set_active(false);
  if (menu)
    if (engine::GameObject* n = menu->notice.get()) n->set_active(true);
}

}  // namespace zorvi::game
