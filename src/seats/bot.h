#pragma once
// A computer seat: keeps its hand by suit, and on its turn waits 0.5 s, asks
// the Round's two-step bot turn for its card and carries the decision out
// with the table's animations: the trump declared in Katte mode, the hidden
// card revealed in Hide mode (step two, the card thrown, 3 s later), the
// hidden card the Round chooses when it leads the first trick in Hide mode.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/card_value.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "rules/bot_decision.h"
#include "rules/bot_expert.h"
#include "rules/bot_hand.h"
#include "table/seat.h"

namespace zorvi::engine {
class Image;
class Label;
}  // namespace zorvi::engine

namespace zorvi::game {

class Bot : public engine::Behaviour, public Seat {
 public:
  engine::GameObject* hiddenCardSpot = nullptr;  // where the hidden card spins (the seat itself if unset)
  // Strategy fallbacks on this thread (a strategy gave no card): should stay 0.
  static inline thread_local std::int64_t fallbackCount = 0;
  // The stored key of the bots' level ("Normal", the default, or "Expert").
  static constexpr std::string_view kLevelKey = "BotLevel";
  // The level as stored now: Normal unless the key holds "Expert".
  static BotLevel storedLevel();
  // The level this seat plays the game at, read when the cards are dealt.
  BotLevel level = BotLevel::Normal;

  std::array<std::vector<engine::GameObject*>, 5> handCards;
  bool hideCard = false;
  bool isPlayed = false;

  void addCard(CardValue cv) override;
  void OnCardDealt();
  void SortHand();
  bool isMyTurn() const;
  engine::Sequence turnHandler() override;
  engine::Sequence Play();
  // Step one of the turn in the Round (its knowledge recorded): the card
  // object decided, or nullptr when the bot has the hidden card opened (or
  // there is no game). decision() holds what was decided.
  engine::GameObject* ChooseCard();
  // Katte mode: the card the core's trump declaration picks for this hand
  // (a query; nothing is recorded), nullptr when none.
  engine::GameObject* ChooseHakamCard();
  const BotDecision& decision() const { return decision_; }
  // Records in the table's knowledge that this seat is void in `suit`.
  void addInfo(int suit);
  void OnCardChoose(engine::GameObject* g);
  engine::Sequence ThrowHakamCard();
  engine::Sequence HideCard() override;
  engine::Sequence Hide();
  void OnHideCard(engine::GameObject* g);
  void OpenHiddenCard() override;
  void ShowChatBox(std::string msg);
  engine::Sequence WaitAndDo(float time, std::function<void()> callback);
  engine::Sequence showAnimation(engine::GameObject* g);
  engine::Sequence animateHiddenCard(engine::GameObject* g);
  engine::Sequence animateHiddenCardOpen();

  int cardCount() const override;
  // A card object of the hand with this value; nullptr when none is held.
  engine::GameObject* findCard(CardValue cv) const;

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  void removeFromHand(engine::GameObject* g);
  // The Expert's turn: its card, or the hidden card opened by its void, 3 s,
  // then its card with the trump known. Played as a human's card is.
  engine::Sequence PlayExpert();
  void noteFallback(const BotDecision& d);
  // Waits while the decided card is the opened hidden card still flying back.
  engine::Sequence cardBack(BotDecision d);
  // Plays the decided card's object of the hand.
  void playDecided(const BotDecision& d);
  engine::Event<>::Token dealtToken_ = 0;
  BotDecision decision_;
  bool returning_ = false;  // the opened hidden card is flying back to the hand
};

}  // namespace zorvi::game
