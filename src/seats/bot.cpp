#include "seats/bot.h"

#include <algorithm>

#include "engine/log.h"
#include "profile/user_dp.h"
#include "engine/ui.h"
#include "seats/bot_helper.h"
#include "rules/bot_rules.h"
#include "seats/seat_common.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/engine_random.h"
#include "table/setup_game_board.h"
#include "table/trick_helper.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::CanvasGroup;

using engine::GameObject;
using engine::ObjectRef;
using engine::Sequence;

namespace {

// The strategies' notes go to the development log.
class LogNotes final : public BotNotes {
 public:
  void note(const char* text) override { engine::log(text); }
  void note(const char* text, int number) override { engine::log(text, number); }
};

BotNotes* notes() {
  static thread_local LogNotes log;
  return engine::Log::enabled() ? &log : nullptr;
}

const zorvi::BotHelper& knowledge() {
  static const zorvi::BotHelper none;
  return BotHelper::instance ? BotHelper::instance->knowledge() : none;
}

}  // namespace

void Bot::awake() {
  if (chatBox) chatBox->set_active(false);
  if (turnStatus) turnStatus->set_active(false);
}

void Bot::on_enable() { dealtToken_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); }); }
void Bot::on_disable() { Dealer::OnCardDealt.unsubscribe(dealtToken_); }

void Bot::updatePlayer(int dp) {
  const auto& names = RandomPlayerManager::playerNames;
  if (playerName && dp >= 0 && dp < static_cast<int>(names.size())) playerName->text = names[static_cast<std::size_t>(dp)];
  if (playerImage && UserDP::instance) playerImage->picture = UserDP::instance->getSprite(dp);
}

void Bot::addCard(CardValue cv) {
  if (cv.Suit < 0 || cv.Suit > kSpade) return;
  if (Card* card = newHandCard(handTransform, cv, true))
    handCards[static_cast<std::size_t>(cv.Suit)].push_back(card->game_object());
}

void Bot::OnCardDealt() {
  engine::log("OnCardDealt");
  if (turnStatus) turnStatus->set_active(false);
  SortHand();
}

void Bot::SortHand() {
  for (int s = kClub; s <= kSpade; ++s)
    std::stable_sort(handCards[s].begin(), handCards[s].end(),
                     [](GameObject* a, GameObject* b) { return cardOf(a)->CompareTo(*cardOf(b)) < 0; });
}

bool Bot::isMyTurn() const { return BoardManager::instance && playerId == BoardManager::instance->currentTurn; }

BotHand Bot::hand() const {
  BotHand h;
  for (const auto& list : handCards)
    for (GameObject* g : list) h.addCard(cardOf(g)->CV);
  return h;
}

int Bot::cardCount() const {
  int n = 0;
  for (const auto& list : handCards) n += static_cast<int>(list.size());
  return n;
}

GameObject* Bot::findCard(CardValue cv) const {
  if (cv.Suit < 0 || cv.Suit > kSpade) return nullptr;
  for (GameObject* g : handCards[static_cast<std::size_t>(cv.Suit)])
    if (cardOf(g)->CV == cv) return g;
  return nullptr;
}

GameObject* Bot::lowestNotZorvi() const {
  BoardManager* board = BoardManager::instance;
  if (!board) return nullptr;
  const BotHand h = hand();
  const TableView view = board->view();
  BotRules rules(h, view, knowledge(), engineRandom(), playerId, notes());
  MaybeCard c = rules.GetLowestCardNotZorvi();
  return c ? findCard(*c) : nullptr;
}

Sequence Bot::turnHandler() {
  if (turnStatus) turnStatus->set_active(true);
  isPlayed = false;
  co_await engine::wait_seconds(0.5);
  co_await Play();
  co_await engine::wait_until([this] { return isPlayed; });
  if (turnStatus) turnStatus->set_active(false);
}

Sequence Bot::Play() {
  BoardManager* board = BoardManager::instance;
  if (!board) co_return;
  const BotHand h = hand();
  const TableView view = board->view();
  const BotDecision d = zorvi::ChooseCard(h, view, knowledge(), engineRandom(), playerId, notes());
  if (BotHelper::instance) applyKnowledge(BotHelper::instance->knowledge(), d, playerId);
  if (d.showsHakamChat) ShowChatBox("It's Time For Hakam");
  if (d.fallback) {
    // A strategy gave no card: the lowest card that is not a ten is played
    // (or, with only the hidden card left, it is opened and thrown).
    ++fallbackCount;
    engine::Log::warning("Bot ", playerId, ": no card chosen, playing the lowest card not a ten");
  }
  if (d.reveals) {
    board->OpenHiddenCard();
    start_sequence(ThrowHakamCard().named("Bot.ThrowHakamCard"));
    co_return;
  }
  if (d.declaresHakam != 0 && board->Hakam == 0) {
    board->Hakam = d.declaresHakam;
    board->start_sequence(board->ShowHakam().named("ShowHakam"));
  }
  GameObject* c = d.card ? findCard(*d.card) : nullptr;
  if (!c) {
    ++fallbackCount;
    engine::Log::warning("Bot ", playerId, ": the chosen card is not in the hand, playing the lowest card not a ten");
    c = lowestNotZorvi();
  }
  if (!c) {
    engine::Log::error("Bot ", playerId, ": no card left to play");
    co_return;
  }
  OnCardChoose(c);
  co_await engine::wait_until([this] { return isPlayed; });
}

void Bot::OnCardChoose(GameObject* g) {
  BoardManager* board = BoardManager::instance;
  Card* card = cardOf(g);
  if (!board || !card || !isMyTurn()) return;
  board->addToTrick(g, playerId);
  start_sequence(showAnimation(g).named("Bot.showAnimation"));
  playSound(Enums::Sound::CardPut);
  removeFromHand(g);
  isPlayed = true;
  board->removeFromRemainCards(card->CV);
}

void Bot::removeFromHand(GameObject* g) {
  Card* card = cardOf(g);
  if (!card || card->CV.Suit < 0 || card->CV.Suit > kSpade) return;
  auto& list = handCards[static_cast<std::size_t>(card->CV.Suit)];
  list.erase(std::remove(list.begin(), list.end(), g), list.end());
}

Sequence Bot::ThrowHakamCard() {
  co_await engine::wait_seconds(3);
  BoardManager* board = BoardManager::instance;
  if (!board) co_return;
  const BotHand h = hand();
  const TableView view = board->view();
  MaybeCard c = zorvi::ThrowHakamCard(h, view, knowledge(), engineRandom(), playerId, notes());
  GameObject* g = c ? findCard(*c) : nullptr;
  if (!g) {
    ++fallbackCount;
    engine::Log::warning("Bot ", playerId, ": no card to throw, playing the lowest card not a ten");
    g = lowestNotZorvi();
  }
  if (g) OnCardChoose(g);
}

void Bot::addInfo(int suit) {
  if (BotHelper::instance) BotHelper::instance->addInfo(playerId, suit);
}

Sequence Bot::HideCard() {
  if (BoardManager::instance) BoardManager::instance->hideCardPlayer = playerId;
  if (turnStatus) turnStatus->set_active(true);
  hideCard = true;
  co_await Hide();
}

Sequence Bot::Hide() {
  MaybeCard c = ChooseHiddenCard(hand(), engineRandom());
  if (GameObject* g = c ? findCard(*c) : nullptr) OnHideCard(g);
  hideCard = false;
  co_await engine::wait_until([this] { return !hideCard; });
}

void Bot::OnHideCard(GameObject* g) {
  engine::log("I'm hiding this card");
  Card* card = cardOf(g);
  hiddenCard = g;
  card->isFaceUp = false;
  card->ShowCard();
  g->transform().set_size(trickCardSize());
  removeFromHand(g);
  hideCard = false;
  start_sequence(animateHiddenCard(g).named("Bot.animateHiddenCard"));
}

void Bot::OpenHiddenCard() {
  Card* card = cardOf(hiddenCard);
  if (!card || !BoardManager::instance) return;
  card->isFaceUp = true;
  card->ShowCard();
  BoardManager::instance->Hakam = card->CV.Suit;
  start_sequence(animateHiddenCardOpen().named("Bot.animateHiddenCardOpen"));
  playSound(Enums::Sound::GameDeclare);
}

void Bot::HideCards() {
  if (!handTransform) return;
  CanvasGroup* group = handTransform->get_component<CanvasGroup>();
  if (!group) return;
  if (group->alpha == 0)
    group->alpha = 1;
  else if (group->alpha == 1)
    group->alpha = 0;
}

void Bot::ShowChatBox(std::string msg) { showChatBox(this, chatBox, std::move(msg)); }

Sequence Bot::WaitAndDo(float time, std::function<void()> callback) { return waitAndDo(time, std::move(callback)); }

Sequence Bot::showAnimation(GameObject* g) {
  GameObject* slot = trickSlotOf(playerId);
  if (!slot) co_return;
  g->set_parent(slot);
  // A bot's card starts half a turn away and takes the trick's size.
  g->transform().set_euler_angles(slot->transform().euler_angles() + engine::Vec3{0, 0, -180});
  slot->set_as_last_sibling();
  g->transform().set_size(trickCardSize());
  co_await flyToTrickSlot(this, g, slot, playerId);
}

Sequence Bot::animateHiddenCard(GameObject* g) {
  spinAsHiddenCard(g, game_object());
  // Beside the seat's picture on the side of the pile (at the seat's origin
  // the picture covers it), at the trick's size rather than the hand's half.
  const float toPile = Dealer::instance && Dealer::instance->deckTransform &&
                               Dealer::instance->deckTransform->transform().position().x <
                                   game_object()->transform().position().x
                           ? -1.0f
                           : 1.0f;
  g->transform().set_local_position({toPile * 170, -20, 0});
  g->transform().set_local_scale({1, 1, 1});
  co_await engine::next_frame();
}

Sequence Bot::animateHiddenCardOpen() {
  GameObject* g = hiddenCard;
  ObjectRef<GameObject> ref(g);
  BoardManager* board = BoardManager::instance;
  if (!canOpenHiddenCard(g)) co_return;
  co_await openHiddenCardAtDeck(g, 1.2f);
  if (!ref) co_return;
  // Straight into the hand, keeping the trick size it was hidden at.
  g->set_parent(handTransform);
  g->transform().set_local_rotation(engine::Quat::identity());
  g->transform().set_local_scale({1, 1, 1});
  handCards[static_cast<std::size_t>(cardOf(g)->CV.Suit)].push_back(g);
  SortHand();
  board->start_sequence(board->ShowHakam().named("ShowHakam"));
}

}  // namespace zorvi::game
