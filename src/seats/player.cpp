#include "seats/player.h"

#include <algorithm>

#include "animation/animation_manager.h"
#include "table/needs.h"
#include "engine/log.h"
#include "engine/random.h"
#include "profile/media_selector.h"
#include "profile/user_dp.h"
#include "profile/user_prefs.h"
#include "engine/ui.h"
#include "seats/bot_helper.h"
#include "rules/hidden_card_choice.h"
#include "rules/legal_cards.h"
#include "rules/round.h"
#include "seats/draggable.h"
#include "seats/seat_common.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/engine_random.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::GameObject;
using engine::ObjectRef;
using engine::Sequence;
using MoveType = AnimationManager::MoveType;

void Player::awake() {
  if (chatBox) chatBox->set_active(false);
  if (!claim_instance()) return;
  if (turnStatus) turnStatus->set_active(false);
}

void Player::on_enable() { dealtToken_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); }); }
void Player::on_disable() { Dealer::OnCardDealt.unsubscribe(dealtToken_); }

void Player::start() {
  if (playerName) playerName->text = UserPrefs::UserName();
  setDp();
  // Whatever changes the Round during the human's turn (dead jokers, a
  // reveal) changes which cards it may click at once.
  if (BoardManager* board = need<BoardManager>("BoardManager")) {
    roundToken_ = board->onRoundChanged.subscribe([this] {
      if (waitsForCard()) refreshLooks();
      if (turnUnderWay()) roundFollowers_.wake();
      handChanged();
    });
    followsRound_ = true;
  }
}

void Player::on_destroy() {
  if (BoardManager* board = BoardManager::instance) board->onRoundChanged.unsubscribe(roundToken_);
  MakeSingleton::on_destroy();
}

void Player::setDp() {
  if (!playerImage) return;
  const int dp = UserPrefs::store().get_int("DP");
  UserDP* userDp = need<UserDP>("UserDP");
  // Pictures above 3 are the player's own picture: avatar 0 until it is
  // loaded (and for good when it cannot be).
  if (userDp) playerImage->picture = userDp->getSprite(dp > 3 ? 0 : dp);
  if (dp > 3 && MediaSelector::instance) MediaSelector::instance->SetUserProfilePic(playerImage);
}

void Player::addCard(CardValue cv) {
  Card* card = newHandCard(handTransform, cv, false);
  if (!card) return;
  card->setInteractable(true);
  // The human's cards may be dragged about (and go back when let go).
  if (auto* drag = card->game_object()->get_component<Draggable>()) drag->set_enabled(true);
  handCards.push_back(card->game_object());
  handChanged();
}

void Player::OnCardDealt() {
  engine::log("OnCardDealt");
  if (BoardManager::gameMode == GameMode::Hide && isMyTurn()) {
    engine::log("I have to hide one card");
    return;
  }
  SortHand();
  start_sequence(OpenCards().named("Player.OpenCards"));
}

bool Player::followTurn(engine::Behaviour* b) {
  if (!BoardManager::instance) return false;
  isPlayed.wake_on_change(b);
  hideCard.wake_on_change(b);
  BoardManager::instance->currentTurn.wake_on_change(b);
  return true;
}

bool Player::followHand(engine::Behaviour* b) {
  if (!followsRound_ || !BoardManager::instance) return false;
  handFollowers_.add(b);
  return true;
}

bool Player::followRound(engine::Behaviour* b) {
  if (!followsRound_ || !BoardManager::instance) return false;
  roundFollowers_.add(b);
  return true;
}

bool Player::isMyTurn() const { return BoardManager::instance && playerId == BoardManager::instance->currentTurn; }

int Player::SortCards(GameObject* a, GameObject* b) { return cardOf(a)->CompareTo(*cardOf(b)); }

void Player::SortHand() {
  std::stable_sort(handCards.begin(), handCards.end(), [](GameObject* a, GameObject* b) { return SortCards(a, b) < 0; });
  for (GameObject* g : handCards) g->set_as_last_sibling();
  handChanged();
}

Sequence Player::OpenCards() {
  playSound(Enums::Sound::CardShuffleCut);
  std::vector<ObjectRef<Card>> cards;
  for (GameObject* g : handCards) cards.emplace_back(cardOf(g));
  for (auto& ref : cards) {
    if (Card* c = ref.get()) {
      c->isFaceUp = true;
      c->ShowCard();
      // Clickable as it turns face up, if the turn under way allows it.
      setLook(c->game_object(), mayClick(c->game_object()));
    }
    co_await engine::wait_seconds(0.02);
  }
}

Sequence Player::turnHandler() {
  playSound(Enums::Sound::Ding);
  if (turnStatus) turnStatus->set_active(true);
  isPlayed = false;
  ChangeCardState();
  co_await Play();
  if (turnStatus) turnStatus->set_active(false);
}

Sequence Player::Play() {
  co_await engine::wait_until([this] { return isPlayed.get(); });
  enableCards(true);
}

void Player::ChangeCardState() {
  BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  if (!round) return;
  const LegalPlay legal = round->legalCards(playerId);
  if (legal.opensHiddenCard) {
    // A void with the trump unknown (Hide mode), or the hider's last card:
    // the hidden card is opened, the trump fixed at once.
    board->OpenHiddenCard();
  } else if (legal.setsHakamPadvani) {
    // Katte mode: the card played now declares the trump.
    hakamPadvani = true;
    ShowChatBox("It's Time For Hakam");
  }
  refreshLooks();
}

bool Player::waitsForCard() const { return isMyTurn() && !isPlayed; }

bool Player::mayClick(GameObject* g) const {
  if (!waitsForCard()) return true;  // outside the turn every card looks enabled; clicks are ignored
  Card* c = cardOf(g);
  const Round* round = BoardManager::instance ? BoardManager::instance->round() : nullptr;
  // A card is played only once the player has seen it, and only when the
  // Round allows it now.
  return c && c->isFaceUp && inHand(g) && round && round->legalCards(playerId).allows(c->CV);
}

void Player::refreshLooks() {
  // mayClick for each card of the hand, the Round asked once.
  if (!waitsForCard()) {
    for (GameObject* g : handCards) applyLook(g, true);
    handChanged();
    return;
  }
  const Round* round = BoardManager::instance ? BoardManager::instance->round() : nullptr;
  const LegalPlay legal = round ? round->legalCards(playerId) : LegalPlay{};  // allows nothing without a Round
  for (GameObject* g : handCards) {
    const Card* c = cardOf(g);
    applyLook(g, c && c->isFaceUp && legal.allows(c->CV));
  }
  handChanged();
}

void Player::setLook(GameObject* g, bool enabled) {
  applyLook(g, enabled);
  handChanged();
}

void Player::applyLook(GameObject* g, bool enabled) {
  Card* c = cardOf(g);
  if (!c) return;
  if (c->cardImage) c->cardImage->tint = enabled ? kEnabledTint : kDisabledTint;
  c->setInteractable(enabled);
}

bool Player::raisesCard(const GameObject* g) const {
  auto* card = const_cast<GameObject*>(g);
  return waitsForCard() && looksEnabled(card) && inHand(card);
}

bool Player::looksEnabled(GameObject* g) {
  Card* c = cardOf(g);
  return c && c->interactable() && c->cardImage && c->cardImage->tint == kEnabledTint;
}

namespace {
std::vector<CardValue> valuesOf(const std::vector<GameObject*>& cards) {
  std::vector<CardValue> out;
  out.reserve(cards.size());
  for (GameObject* g : cards)
    if (Card* c = cardOf(g)) out.push_back(c->CV);
  return out;
}
}  // namespace

void Player::enableCards(bool enableJoker) {
  const CardMask mask = zorvi::enableCards(valuesOf(handCards), enableJoker);
  for (std::size_t i = 0; i < handCards.size(); ++i) applyLook(handCards[i], (mask >> i) & 1u);
  handChanged();
}

void Player::enableOnlyThis(int suit) {
  const CardMask mask = zorvi::enableOnlyThis(valuesOf(handCards), suit);
  for (std::size_t i = 0; i < handCards.size(); ++i) applyLook(handCards[i], (mask >> i) & 1u);
  handChanged();
}

void Player::disableCards() {
  for (GameObject* g : handCards) applyLook(g, false);
  handChanged();
}

bool Player::inHand(GameObject* g) const { return std::find(handCards.begin(), handCards.end(), g) != handCards.end(); }

void Player::OnCardClick(GameObject* g) {
  BoardManager* board = BoardManager::instance;
  Card* card = cardOf(g);
  // Only the human's own hand takes clicks (a bot's card has a button too);
  // while the table stands still, nothing is played or hidden.
  if (!board || !card || !inHand(g) || BoardManager::isPaused()) return;
  if (isMyTurn() && !isPlayed) {
    if (!mayClick(g)) return;
    // Leading while no suit is asked for yet: this card asks for its suit.
    const bool asks = board->currentTrick.empty() && BotHelper::instance && BotHelper::instance->GetMangeliUttr(playerId) == 0;
    const PlayOutcome o = board->addToTrick(g, playerId);
    if (o.status != RoundStatus::Ok) return;
    if (asks) engine::log("User Mangeli Utter: ", card->CV.Suit);
    start_sequence(showAnimation(g).named("Player.showAnimation"));
    playSound(Enums::Sound::CardPut);
    card->setInteractable(false);
    handCards.erase(std::find(handCards.begin(), handCards.end(), g));
    handChanged();
    if (o.fixedHakam) ChooseHakam(g);
    hakamPadvani = board->round()->hakamPadvani(playerId);
    isPlayed = true;
  } else if (isMyTurn() && hideCard) {
    OnHideCard(g);
    if (hiddenCard) hideCard = false;
  }
}

void Player::ChooseHakam(GameObject*) {
  BoardManager* board = BoardManager::instance;
  if (!board) return;
  // The Round fixed the trump with this card: the badge follows.
  hakamPadvani = false;
  board->start_sequence(board->ShowHakam().named("ShowHakam"));
}

Sequence Player::HideCard() {
  if (BoardManager::instance) BoardManager::instance->hideCardPlayer = playerId;
  if (turnStatus) turnStatus->set_active(true);
  hideCard = true;
  isPlayed = true;
  co_await Hide();
}

Sequence Player::Hide() { co_await engine::wait_until([this] { return !hideCard; }); }

void Player::OnHideCard(GameObject* g) {
  engine::log("I'm hiding this card");
  BoardManager* board = BoardManager::instance;
  Round* round = board ? board->round() : nullptr;
  if (!round || !cardOf(g)) return;
  const bool byJoker = cardOf(g)->isJoker();
  if (byJoker) g = GetAnyCardThanJoker();
  if (!g) return;
  Card* card = cardOf(g);
  if (round->hideCard(playerId, card->CV) != RoundStatus::Ok) return;
  board->cardHidden(playerId, card->CV, byJoker);
  board->sync();
  hiddenCard = g;
  card->setInteractable(false);
  card->isFaceUp = false;
  card->ShowCard();
  handCards.erase(std::find(handCards.begin(), handCards.end(), g));
  handChanged();
  start_sequence(animateHiddenCard(g).named("Player.animateHiddenCard"));
}

void Player::addInfo(int suit) {
  if (BotHelper::instance) BotHelper::instance->addInfo(playerId, suit);
}

GameObject* Player::GetAnyCardThanJoker() {
  // The rules choose among the hand's values in display order.
  std::vector<CardValue> values;
  values.reserve(handCards.size());
  for (GameObject* g : handCards) values.push_back(cardOf(g) ? cardOf(g)->CV : CardValue::Joker());
  const std::optional<int> i = zorvi::GetAnyCardThanJoker(values, engineRandom());
  return i ? handCards[static_cast<std::size_t>(*i)] : nullptr;
}

void Player::OpenHiddenCard() {
  // The Round has opened it and fixed the trump; the card comes back.
  if (!cardOf(hiddenCard)) return;
  start_sequence(animateHiddenCardOpen().named("Player.animateHiddenCardOpen"));
  playSound(Enums::Sound::GameDeclare);
}

void Player::ShowChatBox(std::string msg) { showChatBox(this, chatBox, std::move(msg)); }

Sequence Player::WaitAndDo(float time, std::function<void()> callback) { return waitAndDo(time, std::move(callback)); }

Sequence Player::showAnimation(GameObject* g) {
  GameObject* slot = trickSlotOf(playerId);
  if (!slot) co_return;
  g->set_parent(slot);
  slot->set_as_last_sibling();
  co_await flyToTrickSlot(this, g, slot, playerId);
}

Sequence Player::animateHiddenCard(GameObject* g) {
  ObjectRef<GameObject> ref(g);
  co_await AnimationManager::TranslateTo(g, hiddenCardTransform->transform().position(), 0.5f, MoveType::Time);
  if (!ref) co_return;
  spinAsHiddenCard(g, hiddenCardTransform);
  co_await engine::end_of_frame();
  SortHand();
  start_sequence(OpenCards().named("Player.OpenCards"));
}

Sequence Player::animateHiddenCardOpen() {
  GameObject* g = hiddenCard;
  ObjectRef<GameObject> ref(g);
  // Without the table's animation the card goes back at once: the Round
  // holds it in the hand again (it may be the only card the human can
  // play) and the badge must still kill the jokers.
  if (canOpenHiddenCard(g) && handTransform) {
    co_await openHiddenCardAtDeck(g, 1.1f);
    // Back to its normal size, then it flies to the hand.
    if (ref) g->transform().set_local_scale({1, 1, 1});
    if (ref) co_await AnimationManager::TranslateTo(g, handTransform->transform().position(), 0.5f, MoveType::Time);
  } else {
    tableError("Player: the hidden card opens without its animation");
  }
  if (ref && !inHand(g)) {
    g->set_parent(handTransform);
    g->transform().set_local_rotation(engine::Quat::identity());
    g->transform().set_local_scale({1, 1, 1});
    if (Card* card = cardOf(g)) {
      card->isFaceUp = true;
      card->ShowCard();
    }
    handCards.push_back(g);
    SortHand();  // tells the hand's followers
    // Back in the hand: clickable if the turn under way allows it.
    setLook(g, mayClick(g));
  }
  if (BoardManager* board = BoardManager::instance) board->start_sequence(board->ShowHakam().named("ShowHakam"));
}

}  // namespace zorvi::game
