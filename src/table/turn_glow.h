#pragma once
// Makes whose turn it is plain to see: while a seat's turn marker shows, a
// glowing ring lights round the seat's picture and its name plate turns gold
// with dark letters. It only follows the marker, which the seat itself shows
// and hides; nothing here decides a turn.

#include "engine/game_object.h"
#include "engine/math.h"

namespace zorvi::engine {
class Image;
class Label;
}  // namespace zorvi::engine

namespace zorvi::game {

class TurnGlow : public engine::Behaviour {
 public:
  static constexpr engine::Color kNameColor{1, 1, 1, 1};
  static constexpr engine::Color kNameOnTurn{0.16f, 0.1f, 0.02f, 1};
  static constexpr const char* kPlate = "ui/name_plate";
  static constexpr const char* kPlateOnTurn = "ui/name_plate_turn";

  engine::GameObject* marker = nullptr;  // the seat's turn marker, followed
  engine::GameObject* glow = nullptr;    // the ring round the picture
  engine::Image* plate = nullptr;        // behind the name
  engine::Label* name = nullptr;

  bool lit() const { return lit_; }

 protected:
  void start() override;
  void update() override;
  bool idle() const override;

 private:
  void show(bool on);
  void rest();
  bool markerShown() const;
  bool lit_ = false;
  engine::ObjectRef<engine::GameObject> followed_;  // the marker that wakes us
};

}  // namespace zorvi::game
