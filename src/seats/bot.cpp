#include "seats/bot.h"

#include <algorithm>

#include "engine/log.h"
#include "profile/user_dp.h"
#include "profile/user_prefs.h"
#include "engine/ui.h"
#include "seats/bot_helper.h"
#include "rules/bot_rules.h"
#include "rules/round.h"
#include "seats/seat_common.h"
#include "table/board_manager.h"
#include "table/saved_round.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/engine_random.h"
#include "table/needs.h"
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

}  // namespace

void Bot::awake() {
  if (chatBox) chatBox->set_active(false);
  if (turnStatus) turnStatus->set_active(false);
}

void Bot::on_enable() { dealtToken_ = Dealer::OnCardDealt.subscribe([this] { OnCardDealt(); }); }
void Bot::on_disable() { Dealer::OnCardDealt.unsubscribe(dealtToken_); }

void Bot::addCard(CardValue cv) {
  if (cv.Suit < 0 || cv.Suit > kSpade) return;
  if (Card* card = newHandCard(handTransform, cv, true))
    handCards[static_cast<std::size_t>(cv.Suit)].push_back(card->game_object());
}

BotLevel Bot::storedLevel() { return storedBotLevel(); }

void Bot::OnCardDealt() {
  engine::log("OnCardDealt");
  // A game taken up plays on at the level it began with.
  level = RoundSave::live() ? RoundSave::live()->level : storedLevel();
  if (turnStatus) turnStatus->set_active(false);
  SortHand();
}

void Bot::SortHand() {
  for (int s = kClub; s <= kSpade; ++s)
    std::stable_sort(handCards[s].begin(), handCards[s].end(),
                     [](GameObject* a, GameObject* b) { return cardOf(a)->CompareTo(*cardOf(b)) < 0; });
}

bool Bot::isMyTurn() const { return BoardManager::instance && playerId == BoardManager::instance->currentTurn; }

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
  Round* round = board ? board->round() : nullptr;
  if (!round) co_return;
  if (level == BotLevel::Expert) {
    co_await PlayExpert();
    co_return;
  }
  // Step one of the Round's bot turn: the card, or a reveal.
  ChooseCard();
  const BotDecision d = decision_;
  if (d.showsHakamChat) ShowChatBox("It's Time For Hakam");
  noteFallback(d);
  if (d.reveals) {
    board->OpenHiddenCard();
    start_sequence(ThrowHakamCard().named("Bot.ThrowHakamCard"));
    co_return;
  }
  co_await cardBack(d);
  playDecided(d);
  co_await engine::wait_until([this] { return isPlayed; });
}

Sequence Bot::PlayExpert() {
  BoardManager* board = BoardManager::instance;
  Round* round = board ? board->round() : nullptr;
  if (!round) co_return;
  const ExpertBudget budget = ExpertBudget::forSeats(round->noOfPlayer());
  // The seed from the table's generator: a seeded runtime replays the game.
  const auto seed = static_cast<std::uint64_t>(engineRandom().Range(0, 0x7fffffff));
  ExpertTurn t = ExpertDecide(*round, playerId, budget, seed);
  const LegalPlay legal = round->legalCards(playerId);
  if (t.reveals || legal.setsHakamPadvani) ShowChatBox("It's Time For Hakam");
  if (t.reveals) {
    board->OpenHiddenCard();
    co_await engine::wait_seconds(3);
    round = board->round();
    if (!round) co_return;
    t = ExpertDecide(*round, playerId, budget, seed);
  }
  BotDecision d;
  d.card = t.card;
  decision_ = d;
  co_await cardBack(d);
  playDecided(d);
  co_await engine::wait_until([this] { return isPlayed; });
}

GameObject* Bot::ChooseCard() {
  BoardManager* board = BoardManager::instance;
  Round* round = board ? board->round() : nullptr;
  decision_ = {};
  if (!round) return nullptr;
  decision_ = round->decideBotTurn(playerId, engineRandom(), notes());
  return decision_.card ? findCard(*decision_.card) : nullptr;
}

GameObject* Bot::ChooseHakamCard() {
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  if (!round) return nullptr;
  BotRules rules(round->hand(playerId), round->view(), round->knowledge(), engineRandom(), playerId, nullptr, nullptr);
  const MaybeCard c = rules.ChooseHakamCard();
  return c ? findCard(*c) : nullptr;
}

void Bot::addInfo(int suit) {
  if (BotHelper::instance) BotHelper::instance->addInfo(playerId, suit);
}

engine::Sequence Bot::cardBack(BotDecision d) {
  // The Round holds an opened hidden card again at once: when that is the
  // card decided, the seat plays it once it has flown back into the hand.
  if (d.card && !findCard(*d.card) && returning_) co_await engine::wait_until([this] { return !returning_; });
}

void Bot::noteFallback(const BotDecision& d) {
  if (!d.fallback) return;
  // A strategy gave no card: the Round plays the lowest card not a ten.
  ++fallbackCount;
  engine::Log::warning("Bot ", playerId, ": no card chosen, playing the lowest card not a ten");
}

void Bot::playDecided(const BotDecision& d) {
  GameObject* c = d.card ? findCard(*d.card) : nullptr;
  if (c) OnCardChoose(c);
  if (isPlayed || !isMyTurn()) return;
  // The decided card has no object in the hand, or the Round refused it:
  // the seat plays a card of its hand the Round allows now rather than
  // wait for ever.
  tableError("Bot " + std::to_string(playerId) + ": the decided card " + (d.card ? cardText(*d.card) : "(none)") +
             (c ? " was refused" : " is not in the hand") + "; playing a legal card of the hand instead");
  const BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  if (!round) return;
  const LegalPlay legal = round->legalCards(playerId);
  for (const auto& suit : handCards)
    for (GameObject* g : suit)
      if (const Card* card = cardOf(g); card && legal.allows(card->CV)) {
        OnCardChoose(g);
        if (isPlayed) return;
      }
}

void Bot::OnCardChoose(GameObject* g) {
  BoardManager* board = BoardManager::instance;
  Card* card = cardOf(g);
  if (!board || !card || !isMyTurn()) return;
  const PlayOutcome o = board->addToTrick(g, playerId);
  if (o.status != RoundStatus::Ok) return;
  start_sequence(showAnimation(g).named("Bot.showAnimation"));
  playSound(Enums::Sound::CardPut);
  removeFromHand(g);
  // The trump this card declared (Katte): the badge follows.
  if (o.fixedHakam) board->start_sequence(board->ShowHakam().named("ShowHakam"));
  isPlayed = true;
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
  Round* round = board ? board->round() : nullptr;
  if (!round) co_return;
  // Step two, once the hidden card is back: the card to throw.
  const BotDecision d = round->botThrowCard(playerId, engineRandom(), notes());
  noteFallback(d);
  co_await cardBack(d);
  playDecided(d);
}

Sequence Bot::HideCard() {
  if (BoardManager::instance) BoardManager::instance->hideCardPlayer = playerId;
  if (turnStatus) turnStatus->set_active(true);
  hideCard = true;
  co_await Hide();
}

Sequence Bot::Hide() {
  BoardManager* board = BoardManager::instance;
  Round* round = board ? board->round() : nullptr;
  const MaybeCard c = round ? round->botHideCard(engineRandom()) : std::nullopt;
  if (board && c) board->cardHidden(playerId, *c);
  if (board) board->sync();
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
  // The Round has opened it and fixed the trump; the card comes back.
  Card* card = cardOf(hiddenCard);
  if (!card) return;
  card->isFaceUp = true;
  card->ShowCard();
  returning_ = true;
  start_sequence(animateHiddenCardOpen().named("Bot.animateHiddenCardOpen"));
  playSound(Enums::Sound::GameDeclare);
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
  if (hiddenCardSpot) {
    spinAsHiddenCard(g, hiddenCardSpot);
    g->transform().set_local_scale({1, 1, 1});
    co_await engine::next_frame();
    co_return;
  }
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
  // However the flight ends, the card is no longer on its way.
  struct Landed {
    bool& returning;
    ~Landed() { returning = false; }
  } landed{returning_};
  GameObject* g = hiddenCard;
  ObjectRef<GameObject> ref(g);
  // Without the table's animation the card goes back at once: the Round
  // holds it in the hand again and the badge must still kill the jokers.
  if (canOpenHiddenCard(g))
    co_await openHiddenCardAtDeck(g, 1.2f);
  else
    tableError("Bot " + std::to_string(playerId) + ": the hidden card opens without its animation");
  if (const Card* card = ref ? cardOf(g) : nullptr; card && card->CV.Suit >= 0 && card->CV.Suit <= kSpade) {
    // Straight into the hand, keeping the trick size it was hidden at.
    g->set_parent(handTransform);
    g->transform().set_local_rotation(engine::Quat::identity());
    g->transform().set_local_scale({1, 1, 1});
    handCards[static_cast<std::size_t>(card->CV.Suit)].push_back(g);
    SortHand();
  }
  if (BoardManager* board = BoardManager::instance) board->start_sequence(board->ShowHakam().named("ShowHakam"));
}

}  // namespace zorvi::game
