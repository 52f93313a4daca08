#pragma once
// The component on every card object of the table: the value it shows, face
// up or down, its picture and its button.

#include "rules/card_value.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace zorvi::engine {
class Image;
class Button;
}

namespace zorvi::game {

class Card final : public engine::Behaviour {
 public:
  CardValue CV;
  bool isFaceUp = false;
  engine::Image* cardImage = nullptr;
  engine::Button* button = nullptr;

  // The face picture when face up, else the current back.
  void ShowCard();
  // Bound to the button: hands the card to the human seat.
  void OnCardClick();

  bool isZorvi() const { return CV.isZorvi(); }
  bool isJoker() const { return CV.isJoker(); }
  int CompareTo(const Card& o) const { return CV.CompareTo(o.CV); }
  // Whether the button takes clicks now.
  bool interactable() const;
  void setInteractable(bool on);

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  engine::Event<>::Token clickToken_ = 0;
};

// The Card of a card object (nullptr for anything else).
Card* cardOf(engine::GameObject* g);

}  // namespace zorvi::game
