/*
 * Ties a deal to a number that replays it: refusal() checks a number against a table, beforeDeal()
 * seeds the shared generator, and a label shows the result.
 */
#include "table/deal_number.h"

#include "engine/random.h"

namespace zorvi::game {

std::string DealNumber::refusal(std::uint64_t number, int seats) {
  const int dealer = dealerOf(number);
  if (seedOf(number) == 0 || seedOf(number) > kLargestSeed)
    return "a deal number is a seed of 1 to " + std::to_string(kLargestSeed) + " followed by the dealer's seat";
  // At four seats, 4821937 ends in 7 and is refused.
  if (dealer < 1 || dealer > seats)
    return "deal " + std::to_string(number) + " is dealt by seat " + std::to_string(dealer) + ", and this table has " +
           std::to_string(seats) + " seats";
  return {};
}

void DealNumber::beforeDeal(int dealer) {
  if (!enabled) {
    current = 0;
    return;
  }
  // The draw gives 1 to 999999999, so refusal()'s seed check accepts it.
  std::uint64_t seed = next ? seedOf(*next) : static_cast<std::uint64_t>(engine::Random::Range(1, 1000000000));
  next.reset();
  engine::Random::seed(seed);
  // The dealer passed in is recorded; the last digit of `next` is ignored.
  current = make(seed, dealer);
}

}  // namespace zorvi::game

#include "engine/ui.h"
#include "text/localization_manager.h"

namespace zorvi::game {

void DealNumberLabel::on_enable() {
  auto* label = game_object()->get_component<engine::Label>();
  if (!label) return;
  if (DealNumber::current == 0) {
    label->text.clear();
    return;
  }
  label->text = text_in_language("deal_number") + " " + std::to_string(DealNumber::current);
  label->font = font_in_language();
}

}  // namespace zorvi::game
