/*
 * Runs the table from the end of the deal to the end of the game as sequences that start one
 * another: HideCard in Hide mode, then StartGame with its turns and tricks, then GameOver. The
 * Round holds the true state; after a change, methods record the step with RoundSave and call
 * sync() to copy that state into the fields. endTrick() leaves the copy until the won trick has
 * been shown. The trick that decides the game triggers decide(), which announces the outcome
 * before GameOver runs.
 */
#include "table/board_manager.h"

#include "animation/animation_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/needs.h"
#include "table/saved_round.h"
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
}

void BoardManager::on_enable() {
  // The callback holds this object's address, so on_disable has to give the token back before the
  // object goes away.
  dealtToken_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); });
}

void BoardManager::on_disable() {
  Dealer::OnCardDealt.unsubscribe(dealtToken_);
}

void BoardManager::start() {
  currentTrick.clear();
  OnTableStart.raise();
}

// The returned reference lasts until the next newRound() or continueRound() replaces the Round.
// currentTurn stays as it is here, whereas continueRound() takes it from the position.
Round& BoardManager::newRound(const TableConfig& config, int dealerPlyayerId, RandomSource& random) {
  round_ = std::make_unique<Round>(config, dealerPlyayerId, random);
  RoundSave::dealt(dealerPlyayerId);
  sync();
  return *round_;
}

Round& BoardManager::continueRound(const TableConfig& config, const RoundPosition& position) {
  round_ = std::make_unique<Round>(config, position);
  currentTurn = round_->currentTurn();
  sync();
  return *round_;
}

void BoardManager::sync() {
  if (!round_) return;
  Hakam = round_->Hakam();
  hideCardPlayer = round_->hideCardPlayer();
  // Once the result shows, the round plays no further trick (13).
  if (handsPlayed < 13) handsPlayed = round_->handsPlayed();
  currentTrick = round_->trick();
  onRoundChanged.raise();
}

void BoardManager::on_destroy() {
  // A second table object going away must not report the one in use as gone.
  if (instance == this) RoundSave::tableGone();
  MakeSingleton::on_destroy();
}

void BoardManager::cardHidden(int seat, CardValue card, bool byJoker) {
  RoundSave::step({RoundStep::Kind::Hide, seat, card, byJoker});
}

// Ids count from 1, so id 4 is Players[3]. Id 0, or one past the last, gives null, which callers
// have to test for.
Seat* BoardManager::seat(int playerId) const {
  if (playerId < 1 || playerId > static_cast<int>(Players.size())) return nullptr;
  return Seat::of(Players[static_cast<std::size_t>(playerId - 1)]);
}

Seat* BoardManager::humanSeat() const { return seat(Dealer::noOfPlayer); }

bool BoardManager::isPaused() { return engine::Time::time_scale() == 0; }

void BoardManager::OnCardDealt() {
  engine::log("OnCardDealt");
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

// One pass of the loop is one trick: a turn for each seat, then the evaluation. stalled_ is tested
// along the way because a stall inside an awaited sequence ends that sequence but not this one.
Sequence BoardManager::StartGame() {
  engine::log("Game Satrted");
  while (true) {
    if (!round_ || round_->isOver()) {
      start_sequence(GameOver().named("GameOver"));
      co_return;
    }
    const std::size_t seats = Players.size();
    for (std::size_t k = 0; k < seats && !stalled_; ++k) co_await TurnHandler();
    if (!stalled_) co_await EvaluateTrick();
    if (stalled_) co_return;
  }
}

// Raises onGameOver alone. The Counted and Settled moments, and with them the games-played count,
// belong to GameOver(), which StartGame() does not start after a stall.
void BoardManager::stall(const std::string& why) {
  if (stalled_) return;
  // The table cannot go on: the round ends here, told, rather than turning
  // without end inside one frame.
  stalled_ = true;
  tableError("The round ends: " + why);
  isGameOver = true;
  onGameOver.raise();
}

Sequence BoardManager::TurnHandler() {
  Seat* s = seat(currentTurn);
  if (!s) {
    stall("no seat " + std::to_string(currentTurn) + " at the table");
    co_return;
  }
  co_await s->turnHandler();
  currentTurn = round_ ? round_->currentTurn() : MathUtil::getNextPlayerId(currentTurn);
}

// endTrick() moves the Round on at once, yet currentTrick keeps the cards until the sync() after
// the wait, and showsEndedTrick() relies on that. Calling sync() earlier would empty the trick
// while it is still on view.
Sequence BoardManager::EvaluateTrick() {
  if (!round_ || !round_->trickComplete()) {
    stall("the trick is not complete after every seat's turn");
    co_return;
  }
  const Trick trick = round_->trick();  // as it lies, dead jokers included
  const int w = endTrick().winner;
  engine::log("Trick Winner :", w);
  onTrickEvaluated.raise(trick, w);
  co_await engine::wait_seconds(2.5);
  if (ScoreBoard* sb = need<ScoreBoard>("ScoreBoard")) sb->updateScore(w, trick.moves());
  if (lastTrick_.decided) decide();
  sync();  // the next trick, empty
  if (TrickHelper* th = need<TrickHelper>("TrickHelper")) th->clearTrick();
  co_await showTrickAnimation(w);
  playSound(Enums::Sound::CardDeal2);
}

Sequence BoardManager::showTrickAnimation(int winner) {
  Dealer* dealer = need<Dealer>("Dealer");
  if (!dealer || winner < 1 || winner > static_cast<int>(Players.size())) co_return;
  GameObject* card = dealer->takeFlightCard();
  if (!card) co_return;
  engine::ObjectRef<GameObject> ref(card);
  engine::ObjectRef<Dealer> dealerRef(dealer);
  // The turn lasts as long as the flight: both end in the same frame.
  start_sequence(AnimationManager::Rotation(card, {0, 0, 180}, 0.3f).named("Rotation"));
  co_await AnimationManager::TranslateDealerCardTo(card, Players[static_cast<std::size_t>(winner - 1)]->transform().position(),
                                                   0.3f, AnimationManager::MoveType::Time);
  // Either object may have been destroyed during the flight, so both references are tested before
  // the raw pointers are used again.
  if (ref && dealerRef) dealerRef->returnFlightCard(card);
}

Sequence BoardManager::GameOver() {
  engine::log("Game Over");
  isGameOver = true;
  // A local copy, so both moments report the same outcome across the wait. It is the one decide()
  // stored.
  const GameOutcome outcome = outcome_;
  // The table's part first at each moment, then the listeners: games
  // played, then the rest; one second later the rate-us popup, then the
  // rest ("welcome").
  afterGame(outcome, AfterGame::Counted);
  OnGameOver.raise(outcome, AfterGame::Counted);
  onGameOver.raise();
  co_await engine::wait_seconds(1);
  afterGame(outcome, AfterGame::Settled);
  OnGameOver.raise(outcome, AfterGame::Settled);
}

// decided_ keeps a later trick from settling the game again. The order matters: the payout has to
// come before Paid, where the statistics read the wallet's balance.
void BoardManager::decide() {
  if (decided_ || !round_) return;
  decided_ = true;
  outcome_ = outcome();
  const GameOutcome o = outcome_;
  OnGameOver.raise(o, AfterGame::Decided);
  ScoreBoard* sb = need<ScoreBoard>("ScoreBoard");
  if (sb) {
    sb->ShowScoreBoard(o);
  } else {
    // With no ScoreBoard the payout is settled here, and the 13 makes sync() leave handsPlayed
    // alone from now on.
    RoundSave::settle(o.payout);
    handsPlayed = 13;
  }
  OnGameOver.raise(o, AfterGame::Paid);
  OnGameOver.raise(o, AfterGame::Shown);
  if (sb) sb->start_sequence(sb->ShowAnimation().named("ScoreBoard.ShowAnimation"));
  if (o.humanWon()) UserPrefs::set_GamesWon(UserPrefs::GamesWon() + 1);
}

void BoardManager::afterGame(const GameOutcome&, AfterGame moment) {
  switch (moment) {
    case AfterGame::Decided:
    case AfterGame::Paid:
    case AfterGame::Shown: break;  // decide() does the table's part
    case AfterGame::Counted: UserPrefs::set_GamesPlayed(UserPrefs::GamesPlayed() + 1); break;
    case AfterGame::Settled: {
      // Counted has already added this game: 4 before it reads as 5 here and, with RateUs at 0,
      // shows the popup. With RateUs at 1 the popup waits for a multiple of 100; game 100 then
      // sets RateUs to 0, so game 105 can show it again.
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
  if (HakamManager* hm = need<HakamManager>("HakamManager"))
    hm->ShowHakam(Hakam);
  else
    IgnoreJokers();  // no badge to show: the jokers die all the same
}

// NotInHand is also the answer when the object carries no Card or there is no Round. A refused
// play returns before the save step and sync(), so only accepted plays are recorded.
PlayOutcome BoardManager::addToTrick(GameObject* c, int pId) {
  Card* card = cardOf(c);
  PlayOutcome o;
  o.status = RoundStatus::NotInHand;
  if (!card || !round_) return o;
  o = round_->play(pId, card->CV);
  if (o.status != RoundStatus::Ok) {
    engine::Log::warning("Seat ", pId, ": ", cardText(card->CV), " refused: ", roundStatusText(o.status));
    return o;
  }
  RoundSave::step({RoundStep::Kind::Play, pId, card->CV});
  sync();
  return o;
}

// Sets currentTurn and handsPlayed itself, since it does not call sync(); the winner leads the
// next trick. The returned reference is to lastTrick_, which the next call overwrites.
const TrickOutcome& BoardManager::endTrick() {
  lastTrick_ = round_ ? round_->endTrick() : TrickOutcome{};
  if (lastTrick_.status == RoundStatus::Ok) {
    RoundSave::step({RoundStep::Kind::End});
    currentTurn = lastTrick_.winner;
    handsPlayed = round_->handsPlayed();
  }
  return lastTrick_;
}

bool BoardManager::showsEndedTrick() const {
  // Between endTrick() and the clearing (EvaluateTrick's wait) the Round's
  // trick is already the next, empty one while currentTrick still shows
  // the cards: the questions are about those.
  return round_ && round_->trick().empty() && !currentTrick.empty() && lastTrick_.status == RoundStatus::Ok &&
         lastTrick_.winner != 0;
}

int BoardManager::getTrickWinner() const {
  if (showsEndedTrick()) return lastTrick_.winner;
  return round_ ? round_->trickWinner() : 0;
}
// Searches the cards on show, so it also works in the wait after endTrick(). A default Move comes
// back when no card there is the winner's.
Move BoardManager::GetMaxTrickMove() const {
  for (const Move& m : currentTrick.moves())
    if (m.playerID == getTrickWinner()) return m;
  return Move{};
}
bool BoardManager::TrickContainsZorvi() const {
  if (showsEndedTrick()) return lastTrick_.tens > 0;
  return round_ && round_->trickTens() > 0;
}

void BoardManager::IgnoreJokers() {
  if (!round_) return;
  round_->killJokers();
  RoundSave::step({RoundStep::Kind::Kill});
  sync();
}

CardValue BoardManager::GetMaxCardFromRemainingCards(int suit) const {
  return remainingCards().GetMaxCardFromRemainingCards(suit);
}

const RemainingCards& BoardManager::remainingCards() const {
  static const RemainingCards none;
  return round_ ? round_->remainingCards() : none;
}

// The Round took the card out of its remaining cards when it was played.
void BoardManager::removeFromRemainCards(CardValue) {}

void BoardManager::SortRemaingCard() {}

// The opener, whose turn it is, can differ from hideCardPlayer, whose seat turns the card up. When
// the Round reveals nothing, no step is recorded.
void BoardManager::OpenHiddenCard() {
  const int opener = currentTurn;
  if (!round_ || !round_->revealHiddenCard()) return;
  RoundSave::step({RoundStep::Kind::Reveal, opener});
  sync();
  if (Seat* s = seat(hideCardPlayer)) s->OpenHiddenCard();
}

// Toggles between 0 and 1; any other scale, such as 0.5, is left alone.
void BoardManager::PauseGame() {
  const double s = engine::Time::time_scale();
  if (s == 0)
    engine::Time::set_time_scale(1);
  else if (s == 1)
    engine::Time::set_time_scale(0);
}

void BoardManager::HideBotsCard() {
  // Leaves out the last seat. Comparing i + 1 with size() copes with an empty list, where size() -
  // 1 would wrap round to a huge number.
  for (std::size_t i = 0; i + 1 < Players.size(); ++i)
    if (Seat* s = Seat::of(Players[i])) s->HideCards();
}

bool BoardManager::hiddenCardDown() const { return round_ && round_->hiddenCardDown(); }

CardValue BoardManager::hiddenCardValue() const {
  const MaybeCard c = round_ ? round_->hiddenCard() : std::nullopt;
  return c ? *c : CardValue{};
}

TableView BoardManager::view() const {
  if (round_) return round_->view();
  TableView v;
  v.config = Dealer::tableConfig();
  return v;
}

// The payout depends on betAmount at the moment of the call; decide() keeps the result in
// outcome_, so GameOver() later reports the same figures.
GameOutcome BoardManager::outcome() const {
  GameOutcome o;
  if (!round_) return o;
  const RoundResult r = round_->result();
  o.winnerTeam = r.winnerTeam;
  o.isZorviKot = r.isZorviKot;
  o.team1Score = r.team1Score;
  o.team2Score = r.team2Score;
  o.tricksPlayed = r.tricksPlayed;
  o.betAmount = betAmount;
  o.payout = r.payout(betAmount);
  o.config = round_->config();
  return o;
}

}  // namespace zorvi::game
