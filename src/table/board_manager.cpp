#include "table/board_manager.h"

#include "ads/ad_manager.h"
#include "animation/animation_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_prefs.h"
#include "rewards/achievement_interface.h"
#include "seats/bot.h"
#include "seats/bot_helper.h"
#include "seats/player.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/score_board.h"
#include "table/trick_helper.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::GameObject;
using engine::Sequence;

namespace {
// The part of the seat whose turn it is: the human's when the turn is the
// last seat's, a bot's otherwise; an empty sequence without such a seat.
Sequence partOfCurrentSeat(const BoardManager& board, Sequence (Player::*human)(), Sequence (Bot::*bot)()) {
  const int turn = board.currentTurn;
  if (turn < 1 || turn > static_cast<int>(board.Players.size())) return {};
  GameObject* seat = board.Players[static_cast<std::size_t>(turn - 1)];
  if (turn == Dealer::noOfPlayer) {
    Player* p = seat->get_component<Player>();
    return p ? (p->*human)() : Sequence{};
  }
  Bot* b = seat->get_component<Bot>();
  return b ? (b->*bot)() : Sequence{};
}
}  // namespace

void BoardManager::awake() {
  if (!claim_instance()) return;
  // Diagnostics are for development builds: the table runs with the log off.
  engine::Log::set_enabled(false);
  remainingCards.clear();
}

void BoardManager::on_enable() { dealtToken_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); }); }
void BoardManager::on_disable() { Dealer::OnCardDealt.unsubscribe(dealtToken_); }

void BoardManager::start() {
  currentTrick.clear();
  trickCards_.clear();
  if (AdManager::instance) AdManager::instance->ShowBannerAd();
}

void BoardManager::on_destroy() { MakeSingleton::on_destroy(); }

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
  co_await partOfCurrentSeat(*this, &Player::HideCard, &Bot::HideCard);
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
  co_await partOfCurrentSeat(*this, &Player::turnHandler, &Bot::turnHandler);
  currentTurn = MathUtil::getNextPlayerId(currentTurn);
}

Sequence BoardManager::EvaluateTrick() {
  const int w = getTrickWinner();
  engine::log("Trick Winner :", w);
  currentTurn = w;
  if (BotHelper::instance) BotHelper::instance->firstPid = w;
  handsPlayed += 1;
  onTrickEvaluated.raise(currentTrick, w);
  co_await engine::wait_seconds(2.5);
  if (ScoreBoard::instance) ScoreBoard::instance->updateScore(w, currentTrick.moves());
  currentTrick.clear();
  trickCards_.clear();
  if (TrickHelper::instance) TrickHelper::instance->clearTrick();
  co_await showTrickAnimation(w);
  playSound(Enums::Sound::CardDeal2);
}

Sequence BoardManager::showTrickAnimation(int winner) {
  if (!Dealer::instance || winner < 1 || winner > static_cast<int>(Players.size())) co_return;
  GameObject* card = Dealer::instance->createCard();
  if (!card) co_return;
  engine::ObjectRef<GameObject> ref(card);
  start_sequence(AnimationManager::Rotation(card, {0, 0, 180}, 0.3f).named("Rotation"));
  co_await AnimationManager::TranslateDealerCardTo(card, Players[static_cast<std::size_t>(winner - 1)]->transform().position(),
                                                   0.3f, AnimationManager::MoveType::Time);
  if (ref) engine::destroy(card);
}

Sequence BoardManager::GameOver() {
  engine::log("Game Over");
  UserPrefs::set_GamesPlayed(UserPrefs::GamesPlayed() + 1);
  isGameOver = true;
  onGameOver.raise();
  co_await engine::wait_seconds(1);
  const int played = UserPrefs::GamesPlayed();
  if (played % 5 == 0 && UserPrefs::RateUs() == 0) {
    if (rateUsPopup) rateUsPopup->set_active(true);
  } else if (played % 100 == 0 && UserPrefs::RateUs() == 1) {
    if (rateUsPopup) rateUsPopup->set_active(true);
    UserPrefs::set_RateUs(0);
  }
  AchievementInterface::Increment("welcome");
}

Sequence BoardManager::ShowHakam() {
  co_await engine::wait_seconds(0);
  if (HakamManager::instance) HakamManager::instance->ShowHakam(Hakam);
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
  if (hideCardPlayer == Dealer::noOfPlayer) {
    if (Player::instance) Player::instance->OpenHiddenCard();
  } else if (hideCardPlayer >= 1 && hideCardPlayer <= static_cast<int>(Players.size())) {
    if (Bot* b = Players[static_cast<std::size_t>(hideCardPlayer - 1)]->get_component<Bot>()) b->OpenHiddenCard();
  }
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
    if (Bot* b = Players[i]->get_component<Bot>()) b->HideCards();
}

bool BoardManager::hiddenCardDown() const { return gameMode == GameMode::Hide && hideCardPlayer != 0 && Hakam == 0; }

CardValue BoardManager::hiddenCardValue() const {
  GameObject* hidden = nullptr;
  if (hideCardPlayer == Dealer::noOfPlayer) {
    if (Player::instance) hidden = Player::instance->hiddenCard;
  } else if (hideCardPlayer >= 1 && hideCardPlayer <= static_cast<int>(Players.size())) {
    if (Bot* b = Players[static_cast<std::size_t>(hideCardPlayer - 1)]->get_component<Bot>()) hidden = b->hiddenCard;
  }
  Card* c = cardOf(hidden);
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
