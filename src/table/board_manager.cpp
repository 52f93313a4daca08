#include "table/board_manager.h"

#include "animation/animation_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_prefs.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/needs.h"
#include "table/score_board.h"
#include "table/seat.h"
#include "table/trick_helper.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::GameObject;
using engine::Sequence;

void BoardManager::awake() {
  if (!claim_instance()) return;
  // Diagnostics are for development builds: the table runs with the log off.
  engine::Log::set_enabled(false);
  remainingCards.clear();
}

void BoardManager::on_enable() {
  dealtToken_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); });
  overToken_ = OnGameOver.subscribe([this](const GameOutcome& o, AfterGame m) { afterGame(o, m); });
}

void BoardManager::on_disable() {
  Dealer::OnCardDealt.unsubscribe(dealtToken_);
  OnGameOver.unsubscribe(overToken_);
}

void BoardManager::start() {
  currentTrick.clear();
  trickCards_.clear();
  OnTableStart.raise();
}

void BoardManager::on_destroy() { MakeSingleton::on_destroy(); }

Seat* BoardManager::seat(int playerId) const {
  if (playerId < 1 || playerId > static_cast<int>(Players.size())) return nullptr;
  return Seat::of(Players[static_cast<std::size_t>(playerId - 1)]);
}

Seat* BoardManager::humanSeat() const { return seat(Dealer::noOfPlayer); }

bool BoardManager::isPaused() { return engine::Time::time_scale() == 0; }

void BoardManager::OnCardDealt() {
  engine::log("OnCardDealt");
  SortRemaingCard();
  if (gameMode == GameMode::Hide)
    start_sequence(HideCard().named("BoardManager.HideCard"));
  else
    start_sequence(StartGame().named("StartGame"));
}

Sequence BoardManager::HideCard() {
  co_await engine::end_of_frame();
  if (Seat* s = seat(currentTurn)) co_await s->HideCard();
  start_sequence(StartGame().named("StartGame"));
}

Sequence BoardManager::StartGame() {
  engine::log("Game Satrted");
  while (true) {
    if (handsPlayed > 12) {
      start_sequence(GameOver().named("GameOver"));
      co_return;
    }
    currentTrick.clear();
    trickCards_.clear();
    const std::size_t seats = Players.size();
    for (std::size_t k = 0; k < seats; ++k) co_await TurnHandler();
    co_await EvaluateTrick();
  }
}

Sequence BoardManager::TurnHandler() {
  if (Seat* s = seat(currentTurn)) co_await s->turnHandler();
  currentTurn = MathUtil::getNextPlayerId(currentTurn);
}

Sequence BoardManager::EvaluateTrick() {
  const int w = getTrickWinner();
  engine::log("Trick Winner :", w);
  currentTurn = w;
  handsPlayed += 1;
  onTrickEvaluated.raise(currentTrick, w);
  co_await engine::wait_seconds(2.5);
  if (ScoreBoard* sb = need<ScoreBoard>("ScoreBoard")) sb->updateScore(w, currentTrick.moves());
  currentTrick.clear();
  trickCards_.clear();
  if (TrickHelper* th = need<TrickHelper>("TrickHelper")) th->clearTrick();
  co_await showTrickAnimation(w);
  playSound(Enums::Sound::CardDeal2);
}

Sequence BoardManager::showTrickAnimation(int winner) {
  Dealer* dealer = need<Dealer>("Dealer");
  if (!dealer || winner < 1 || winner > static_cast<int>(Players.size())) co_return;
  GameObject* card = dealer->createCard();
  if (!card) co_return;
  engine::ObjectRef<GameObject> ref(card);
  start_sequence(AnimationManager::Rotation(card, {0, 0, 180}, 0.3f).named("Rotation"));
  co_await AnimationManager::TranslateDealerCardTo(card, Players[static_cast<std::size_t>(winner - 1)]->transform().position(),
                                                   0.3f, AnimationManager::MoveType::Time);
  if (ref) engine::destroy(card);
}

Sequence BoardManager::GameOver() {
  engine::log("Game Over");
  isGameOver = true;
  const GameOutcome outcome = outcome_;
  OnGameOver.raise(outcome, AfterGame::Counted);
  onGameOver.raise();
  co_await engine::wait_seconds(1);
  OnGameOver.raise(outcome, AfterGame::Settled);
}

void BoardManager::afterGame(const GameOutcome& outcome, AfterGame moment) {
  switch (moment) {
    case AfterGame::Decided:
      outcome_ = outcome;
      if (outcome.humanWon()) UserPrefs::set_GamesWon(UserPrefs::GamesWon() + 1);
      break;
    case AfterGame::Counted: UserPrefs::set_GamesPlayed(UserPrefs::GamesPlayed() + 1); break;
    case AfterGame::Settled: {
      const int played = UserPrefs::GamesPlayed();
      if (played % 5 == 0 && UserPrefs::RateUs() == 0) {
        if (rateUsPopup) rateUsPopup->set_active(true);
      } else if (played % 100 == 0 && UserPrefs::RateUs() == 1) {
        if (rateUsPopup) rateUsPopup->set_active(true);
        UserPrefs::set_RateUs(0);
      }
      break;
    }
  }
}

Sequence BoardManager::ShowHakam() {
  co_await engine::wait_seconds(0);
  if (HakamManager* hm = need<HakamManager>("HakamManager")) hm->ShowHakam(Hakam);
}

void BoardManager::addToTrick(GameObject* c, int pId) {
  Card* card = cardOf(c);
  if (!card) return;
  currentTrick.addToTrick(card->CV, pId);
  trickCards_.emplace_back(card);
}

int BoardManager::getTrickWinner() const { return currentTrick.getTrickWinner(Dealer::hasJoker, Hakam); }
Move BoardManager::GetMaxTrickMove() const { return currentTrick.GetMaxTrickMove(Dealer::hasJoker, Hakam); }
bool BoardManager::TrickContainsZorvi() const { return currentTrick.TrickContainsZorvi(); }

void BoardManager::IgnoreJokers() {
  if (!Dealer::hasJoker) return;
  currentTrick.IgnoreJokers(true);
  // The card objects in the trick hold the same values.
  for (auto& ref : trickCards_)
    if (Card* c = ref.get(); c && c->CV.isJoker()) c->CV = CardValue::DeadJoker();
}

CardValue BoardManager::GetMaxCardFromRemainingCards(int suit) const {
  return remainingCards.GetMaxCardFromRemainingCards(suit);
}

void BoardManager::removeFromRemainCards(CardValue cv) {
  if (!remainingCards.removeFromRemainCards(cv)) engine::Log::warning("removeFromRemainCards: not remaining ", cardText(cv));
}

void BoardManager::SortRemaingCard() { remainingCards.SortRemaingCard(); }

void BoardManager::OpenHiddenCard() {
  if (Seat* s = seat(hideCardPlayer)) s->OpenHiddenCard();
}

void BoardManager::PauseGame() {
  const double s = engine::Time::time_scale();
  if (s == 0)
    engine::Time::set_time_scale(1);
  else if (s == 1)
    engine::Time::set_time_scale(0);
}

void BoardManager::HideBotsCard() {
  for (std::size_t i = 0; i + 1 < Players.size(); ++i)
    if (Seat* s = Seat::of(Players[i])) s->HideCards();
}

bool BoardManager::hiddenCardDown() const { return gameMode == GameMode::Hide && hideCardPlayer != 0 && Hakam == 0; }

CardValue BoardManager::hiddenCardValue() const {
  const Seat* s = seat(hideCardPlayer);
  Card* c = s ? cardOf(s->hiddenCard) : nullptr;
  return c ? c->CV : CardValue{};
}

TableView BoardManager::view() const {
  TableView v;
  v.config = Dealer::tableConfig();
  v.Hakam = Hakam;
  v.handsPlayed = handsPlayed;
  v.currentTrick = &currentTrick;
  v.remainingCards = &remainingCards;
  v.hideCardPlayer = hideCardPlayer;
  v.hiddenCardDown = hiddenCardDown();
  return v;
}

}  // namespace zorvi::game
