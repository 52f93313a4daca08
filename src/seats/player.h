#pragma once
// The human's seat: its hand, the legal cards of each turn as the Round
// answers them (locked cards are greyed out and cannot be clicked; a card is
// clickable exactly when it is face up and the Round allows it now), trump
// declaration in Katte mode, the hidden card in Hide mode, the chat bubble.
//
// Input: every card object carries a Button whose click reaches
// Card::OnCardClick, which hands the card to Player::instance->OnCardClick.

#include <functional>
#include <string>
#include <vector>

#include "rules/card_value.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/singleton.h"
#include "engine/watched.h"
#include "table/seat.h"

namespace zorvi::engine {
class Image;
class Label;
}  // namespace zorvi::engine

namespace zorvi::game {

inline constexpr engine::Color kEnabledTint{1, 1, 1, 1};
inline constexpr engine::Color kDisabledTint{180.0f / 255.0f, 180.0f / 255.0f, 180.0f / 255.0f, 1};

class Player : public engine::MakeSingleton<Player>, public Seat {
 public:
  engine::GameObject* hiddenCardTransform = nullptr;

  std::vector<engine::GameObject*> handCards;
  engine::Watched<bool> hideCard{false};
  // True while no turn waits for the human's card: a click before the first
  // turn (the deal's last moment, when the human leads) plays nothing.
  engine::Watched<bool> isPlayed{true};
  bool hakamPadvani = false;

  void setDp();
  void addCard(CardValue cv) override;
  int cardCount() const override { return static_cast<int>(handCards.size()); }
  void OnCardDealt();
  bool isMyTurn() const;
  // The hand's comparer: card order of the two cards (Card::CompareTo).
  static int SortCards(engine::GameObject* a, engine::GameObject* b);
  void SortHand();
  engine::Sequence OpenCards();
  engine::Sequence turnHandler() override;
  engine::Sequence Play();
  void ChangeCardState();
  void enableCards(bool enableJoker);
  void enableOnlyThis(int suit);
  void disableCards();
  void OnCardClick(engine::GameObject* g) override;
  void ChooseHakam(engine::GameObject* g);
  engine::Sequence HideCard() override;
  engine::Sequence Hide();
  void OnHideCard(engine::GameObject* g);
  engine::GameObject* GetAnyCardThanJoker();
  // Records in the table's knowledge that the human is void in `suit`.
  void addInfo(int suit);
  void OpenHiddenCard() override;
  void ShowChatBox(std::string msg);
  engine::Sequence WaitAndDo(float time, std::function<void()> callback);
  engine::Sequence showAnimation(engine::GameObject* g);
  engine::Sequence animateHiddenCard(engine::GameObject* g);
  engine::Sequence animateHiddenCardOpen();

  // Whether the card object is enabled now (white and clickable).
  static bool looksEnabled(engine::GameObject* g);
  // Whether card g of the hand is one the player may play now (drawn raised).
  bool raisesCard(const engine::GameObject* g) const;
  // False while raisesCard is false for every card (outside the turn's wait).
  bool raisesAnyCard() const { return waitsForCard(); }
  // The human's turn to play or to hide a card is under way.
  bool turnUnderWay() const { return isMyTurn() && (!isPlayed || hideCard); }
  // Wakes `b` whenever the human's turn may have begun or ended: the table's
  // turn, isPlayed or hideCard changes (what isMyTurn(), raisesAnyCard()
  // and the hidden card's wait read). False, and nothing registered, while
  // the table has no BoardManager.
  bool followTurn(engine::Behaviour* b);
  // While the human's turn to play or hide is under way (outside it the
  // turn's fields wake what followTurn registered), wakes `b` whenever what
  // may be clicked in the hand may have changed: a card comes or goes, the
  // hand is sorted, a card's look (enabled or not, face up or not) is set,
  // or the Round changes. With followTurn, all that raisesCard() and
  // looksEnabled() over the hand read.
  bool followHand(engine::Behaviour* b);
  // Wakes `b` whenever the table's Round changes (BoardManager::sync) while
  // the human's turn to play or hide is under way.
  // Both false, and nothing registered, until the seat has started and
  // follows the table's Round.
  bool followRound(engine::Behaviour* b);

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void on_destroy() override;

 private:
  // A turn waits for the human's card.
  bool waitsForCard() const;
  // Whether card object g may be clicked now: always outside a turn (the
  // click is then ignored); during a turn, when it is face up, in the hand
  // and legal in the Round now.
  bool mayClick(engine::GameObject* g) const;
  // Gives every card of the hand the look mayClick says.
  void refreshLooks();
  void setLook(engine::GameObject* g, bool enabled);  // applyLook, and the hand's followers told
  void applyLook(engine::GameObject* g, bool enabled);
  bool inHand(engine::GameObject* g) const;
  // Tells what follows the hand (followHand) that it may have changed.
  void handChanged() {
    if (turnUnderWay()) handFollowers_.wake();
  }

  engine::Wakers handFollowers_;
  engine::Wakers roundFollowers_;

  engine::Event<>::Token dealtToken_ = 0;
  engine::Event<>::Token roundToken_ = 0;
  bool followsRound_ = false;  // roundToken_ is a subscription to the table's Round
};

}  // namespace zorvi::game
