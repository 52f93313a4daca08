#pragma once
// The table's small animations as sequences: moves with smoothstep easing,
// rotation, scaling, and the boot collection at the start of a game. Every
// operation returns a sequence that does nothing until the caller runs it;
// all of them step once per frame by the scaled frame time, so they slow down
// and stop with the time scale.
//
//   co_await AnimationManager::instance->TranslateDealerCardTo(card, slotPos, 0.5f,
//                                                             AnimationManager::MoveType::Time);
//   owner->start_sequence(AnimationManager::Rotation(card, {0, 0, 180}, 0.3f));  // beside

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/singleton.h"

namespace zorvi::engine {
class Label;
}

namespace zorvi::game {

class AnimationManager : public engine::MakeSingleton<AnimationManager> {
 public:
  // Time: `value` is the duration in seconds; Speed: `value` is world units
  // per second (duration = distance / value).
  enum class MoveType { Time = 0, Speed = 1 };

  engine::Template coinPrefab;                  // a chip stack with a label among its children
  engine::GameObject* coinsTransform = nullptr;  // the pot

  // Moves from `startPos` to `endPos` (world positions). The three
  // five-argument forms behave alike.
  static engine::Sequence Translation(engine::GameObject* thisTransform, engine::Vec3 startPos,
                                      engine::Vec3 endPos, float value, MoveType moveType);
  static engine::Sequence TranslateDealerCardTo(engine::GameObject* thisTransform, engine::Vec3 startPos,
                                                engine::Vec3 endPos, float value, MoveType moveType);
  static engine::Sequence Translation2(engine::GameObject* thisTransform, engine::Vec3 startPos,
                                       engine::Vec3 endPos, float value, MoveType moveType);
  // From the position at the sequence's first step to `endPos`.
  static engine::Sequence TranslateTo(engine::GameObject* thisTransform, engine::Vec3 endPos, float value,
                                      MoveType moveType);
  static engine::Sequence TranslateDealerCardTo(engine::GameObject* thisTransform, engine::Vec3 endPos,
                                                float value, MoveType moveType);
  static engine::Sequence TranslateTo2(engine::GameObject* thisTransform, engine::Vec3 endPos, float value,
                                       MoveType moveType);
  // By the offset `endPos` from the position at the first step.
  static engine::Sequence Translation(engine::GameObject* thisTransform, engine::Vec3 endPos, float value,
                                      MoveType moveType);

  // Turns by the Euler `degrees` about the object's own axes in `time` s.
  static engine::Sequence Rotation(engine::GameObject* thisTransform, engine::Vec3 degrees, float time);
  // After `delay` s (when positive), scales linearly from the current local
  // scale to `to` in `animTime` s, then sets `to` exactly.
  static engine::Sequence ScaleAnimation(engine::GameObject* target, engine::Vec3 to, float animTime,
                                         float delay);
  // ScaleAnimation as a sequence of the manager's object; ends when it ends.
  engine::Sequence RunScaleAnimation(engine::GameObject* target, engine::Vec3 to, float animTime, float delay);

  // Every seat's stake (`bet`, from each of the table's `seats`, seat 1
  // first) flies to the pot at once; then the boot leaves the human's balance
  // and the pot label `betCoins` shows the whole pot.
  engine::Sequence CollectBootAmount(const std::vector<engine::GameObject*>& seats, std::int64_t bet,
                                     engine::Label* betCoins);
  // How the boot leaves the balance; Wallet::change(-bet) when unset (the
  // table sets it: a game that can be taken up again writes its record with
  // the boot).
  std::function<void(std::int64_t)> takeBoot;
  // One seat's stake (seat index i from 0 of the seats being collected)
  // flying to the pot.
  engine::Sequence ShowBootCollectAnimation(int i, std::int64_t coins);

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  engine::Sequence collectBoot(std::int64_t bet, engine::Label* betCoins);

  std::vector<engine::GameObject*> bootSeats_;
};

// 3t^2 - 2t^3 of t clamped to [0, 1].
float smoothstep01(float t);

}  // namespace zorvi::game
