#pragma once
// Lays the children of a hand area out in a row, centred, overlapping by
// `spacing`, whenever the set or order of its children changes (a card
// arrives, leaves or is sorted). Cards keep their place otherwise, so a move
// running on a child is not fought. With `raised` set, a card it names
// stands `legalRise` above the row (the cards the player may play now), and
// the row follows that too.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/game_object.h"

namespace zorvi::game {

class HandLayout : public engine::Behaviour {
 public:
  float spacing = 60;  // canvas units between card centres
  float legalRise = 0;  // canvas units a raised card stands above the row
  std::function<bool(const engine::GameObject*)> raised;
  // When set and false, `raised` is false for every card at this moment:
  // the cards need not be asked one by one.
  std::function<bool()> mayRaise;
  // Asks what mayRaise reads to wake the layout when it changes; true when
  // it will. Unset, a layout with `raised` looks in every frame.
  std::function<bool(engine::Behaviour*)> followRaise;
  // Asks what `raised` reads (for each card) to wake the layout when it
  // changes; true when it will. Set (with followRaise), the layout sleeps
  // also while cards stand raised, until a wake.
  std::function<bool(engine::Behaviour*)> followRaised;

  void layOut();

 protected:
  void update() override;
  bool idle() const override;

 private:
  std::uint64_t seenVersion_ = ~std::uint64_t{0};  // of the children last looked at
  std::vector<const engine::GameObject*> seen_;
  std::vector<const engine::GameObject*> now_;  // kept to spare an allocation a change
  std::vector<std::uint8_t> up_;                 // which of seen_ stand raised
  bool anyUp_ = false;
  bool followsChildren_ = false;                 // the hand wakes us
  bool followsRaise_ = false;                    // followRaise said it wakes us
  bool followsRaised_ = false;                   // so did followRaised
  bool raisedChanged() const;
  // Asleep while nothing it reads can change unwoken: the children (the
  // hand wakes it) and the raised cards, all down until mayRaise turns true
  // (or, with followRaised, standing as `raised` says until a wake).
  // `raisedSettled`: the raised cards were just found standing as `raised`
  // says.
  void restIfSettled(bool raisedSettled);
};

}  // namespace zorvi::game
