/*
 * Shows a deal that the Round has already made. DistributeToAll numbers the deal, has the board
 * create the Round, then lets dealCards walk through it, giving each card's value to its seat
 * while a face-down card object flies there. Once the last card has landed, the first leader is
 * set and OnCardDealt is raised. The flying objects carry no value and are reused from one flight
 * to the next.
 */
#include "table/dealer.h"

#include "animation/animation_manager.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "shop/card_model.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/deal_number.h"
#include "table/engine_random.h"
#include "rules/round.h"
#include "table/needs.h"
#include "table/seat.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::GameObject;
using engine::Sequence;

void Dealer::setSeatsFromDecks() {
  // The mode passed here has no effect on the result, since just the deck and seat counts are read
  // back.
  const TableConfig c = TableConfig::make(deckCount, hasJoker, GameMode::Katte);
  deckCount = c.deckCount;
  noOfPlayer = c.noOfPlayer;
}

TableConfig Dealer::tableConfig() {
  TableConfig c = TableConfig::make(deckCount, hasJoker, BoardManager::gameMode);
  // The static seat count overrides the one derived from the decks, so a table whose noOfPlayer
  // was set separately keeps it.
  c.noOfPlayer = noOfPlayer;
  return c;
}

void Dealer::awake() {
  if (!claim_instance()) return;
  setSeatsFromDecks();
}

void Dealer::on_destroy() { MakeSingleton::on_destroy(); }

GameObject* Dealer::createCard() {
  GameObject* g = engine::instantiate(cardPrefab, deckTransform);
  if (!g) return nullptr;
  if (Card* card = cardOf(g)) {
    card->isFaceUp = false;
    if (CardModel* model = need<CardModel>("CardModel"); card->cardImage && model) card->cardImage->picture = model->cardBack;
  }
  g->transform().set_local_position({0, 0, 0});
  g->transform().set_local_scale({1, 1, 0});
  return g;
}

// A null or already destroyed object is ignored, so callers need not check first.
void Dealer::releaseCard(GameObject* g) {
  if (!g || g->is_destroyed()) return;
  if (cardRelease)
    cardRelease(g);
  else
    engine::destroy(g);
}

GameObject* Dealer::takeFlightCard() {
  while (!freeFlightCards_.empty()) {
    GameObject* g = freeFlightCards_.back().get();
    freeFlightCards_.pop_back();
    // A kept card that was destroyed or moved away from the pile since its last flight is dropped
    // from the list, and the next one is tried.
    if (!g || g->parent() != deckTransform) continue;
    if (Card* card = cardOf(g)) {
      card->isFaceUp = false;
      if (CardModel* model = need<CardModel>("CardModel"); card->cardImage && model) card->cardImage->picture = model->cardBack;
    }
    // The last flight left the card at a hand, so order, position, rotation and scale are all put
    // back before it is shown.
    g->set_as_last_sibling();
    g->transform().set_local_position({0, 0, 0});
    g->transform().set_local_rotation(engine::Quat::identity());
    g->transform().set_local_scale({1, 1, 0});
    g->set_active(true);
    return g;
  }
  return createCard();
}

void Dealer::returnFlightCard(GameObject* g) {
  if (!g || g->is_destroyed()) return;
  g->set_active(false);
  freeFlightCards_.emplace_back(g);
}

namespace {
// The Round the view was made for, while it is still the board's game.
const Round* liveRound(const Round* round) {
  // The pointer is compared with the board's Round before it is followed, so a view left over from
  // an earlier game reads as an empty pile.
  const BoardManager* board = BoardManager::instance;
  return round && board && board->round() == round ? round : nullptr;
}
}  // namespace

std::vector<CardValue> Dealer::DeckView::cardValuesList() const {
  std::vector<CardValue> left;
  const Round* r = liveRound(round);
  if (!r) return left;
  // With 52 cards dealt and 5 shown, this lists deal indices 5 to 51.
  for (int i = shown; i < r->dealtCount(); ++i) left.push_back(r->dealtCard(i));
  return left;
}

int Dealer::DeckView::getDeckCount() const {
  const Round* r = liveRound(round);
  return r ? r->dealtCount() - shown : 0;
}

Sequence Dealer::DistributeToAll() {
  BoardManager* board = need<BoardManager>("BoardManager");
  if (!board) co_return;
  // Must come before newRound: the shuffle draws from the generator seeded here, and seeding later
  // would leave the number unable to replay the deal.
  DealNumber::beforeDeal(dealerPlyayerId);
  // The game's Round: the deck of the table's shape, shuffled, dealt.
  deck = {&board->newRound(tableConfig(), dealerPlyayerId, engineRandom()), 0};
  GameObject* pile = createCard();
  // Dealing spans many frames, so the reference tells afterwards whether the pile card still
  // exists.
  engine::ObjectRef<GameObject> pileRef(pile);
  co_await dealCards();
  if (pileRef) releaseCard(pile);
}

Sequence Dealer::dealCards() {
  co_await engine::wait_seconds(1.5);
  BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  if (!round) co_return;
  // Thirteen rounds from the dealer's seat, one card to each seat in turn:
  // the Round's deal, shown card by card.
  for (int i = 0; i < round->dealtCount(); ++i) {
    const int seat = round->dealtSeat(i);
    if (Seat* s = board->seat(seat)) s->addCard(round->dealtCard(i));
    // The count moves on only while the view still belongs to this Round.
    if (deck.round == round) deck.shown = i + 1;
    playSound(Enums::Sound::CardDeal2);
    co_await showAnimation(seat);
  }
  // The dealer's seat leads the first trick.
  board->currentTurn = round->currentTurn();
  // The turn is set before this wait, so listeners of OnCardDealt already find the leader in
  // place.
  co_await engine::wait_seconds(0.2);
  OnCardDealt.raise();
}

Sequence Dealer::showAnimation(int playerID) {
  GameObject* card = takeFlightCard();
  if (!card) co_return;
  engine::ObjectRef<GameObject> ref(card);
  const Seat* seat = BoardManager::instance ? BoardManager::instance->seat(playerID) : nullptr;
  // Without a seat or a hand there is no flight, and the card goes straight back to the free list.
  if (GameObject* hand = seat ? seat->handTransform : nullptr)
    co_await AnimationManager::TranslateDealerCardTo(card, hand->transform().position(), 0.08f,
                                                     AnimationManager::MoveType::Time);
  if (ref) returnFlightCard(card);
}

}  // namespace zorvi::game

namespace zorvi::MathUtil {
int getNextPlayerId(int current) { return getNextPlayerId(current, game::Dealer::noOfPlayer); }
}  // namespace zorvi::MathUtil
