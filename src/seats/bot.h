#pragma once
// A computer seat: keeps its hand by suit, and on its turn waits 0.5 s, asks
// the rules core's dispatch for its card and carries the decision out with
// the table's animations: the trump declared in Katte mode, the hidden card
// revealed in Hide mode (the card thrown 3 s later), the hidden card chosen
// when it leads the first trick in Hide mode.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/card_value.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "rules/bot_hand.h"

namespace zorvi::engine {
class Image;
class Label;
}  // namespace zorvi::engine

namespace zorvi::game {

class Bot : public engine::Behaviour {
 public:
  // Strategy fallbacks on this thread (a strategy gave no card): should stay 0.
  static inline thread_local std::int64_t fallbackCount = 0;

  engine::GameObject* handTransform = nullptr;
  engine::Label* playerName = nullptr;
  engine::Image* playerImage = nullptr;
  engine::GameObject* turnStatus = nullptr;
  engine::Image* groupRing = nullptr;
  engine::GameObject* chatBox = nullptr;
  int playerId = 0;
  std::array<std::vector<engine::GameObject*>, 5> handCards;
  engine::GameObject* hiddenCard = nullptr;
  bool hideCard = false;
  bool isPlayed = false;

  void updatePlayer(int dp);
  void addCard(CardValue cv);
  void OnCardDealt();
  void SortHand();
  bool isMyTurn() const;
  engine::Sequence turnHandler();
  engine::Sequence Play();
  void OnCardChoose(engine::GameObject* g);
  engine::Sequence ThrowHakamCard();
  void addInfo(int suit);
  engine::Sequence HideCard();
  engine::Sequence Hide();
  void OnHideCard(engine::GameObject* g);
  void OpenHiddenCard();
  void HideCards();
  void ShowChatBox(std::string msg);
  engine::Sequence WaitAndDo(float time, std::function<void()> callback);
  engine::Sequence showAnimation(engine::GameObject* g);
  engine::Sequence animateHiddenCard(engine::GameObject* g);
  engine::Sequence animateHiddenCardOpen();

  // The hand as the rules see it.
  BotHand hand() const;
  int cardCount() const;
  // A card object of the hand with this value; nullptr when none is held.
  engine::GameObject* findCard(CardValue cv) const;

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  void removeFromHand(engine::GameObject* g);
  engine::GameObject* lowestNotZorvi() const;
  engine::Event<>::Token dealtToken_ = 0;
};

}  // namespace zorvi::game
