#include "scenes/table_cards.h"

#include "engine/ui.h"
#include "seats/draggable.h"
#include "table/card.h"
#include "table/table_layout.h"

namespace zorvi::game {

using engine::GameObject;

namespace {

constexpr const char* kCardName = "Card";
constexpr const char* kBack = "card/back/0";
// Image, Draggable, Button, Card: what a card is made with. Whatever the
// table adds later (a hidden card's spinner) goes when the card is kept.
constexpr std::size_t kMadeComponents = 4;

// Puts back what the table may have changed on a card during a game, as
// makeCardObject made it (the parent aside, which take() sets).
void asMade(GameObject* g) {
  g->set_name(kCardName);
  g->set_tag("");
  const auto& components = g->components();
  for (std::size_t i = kMadeComponents; i < components.size(); ++i)
    if (!components[i]->is_destroyed()) engine::destroy(components[i].get());
  engine::Transform& t = g->transform();
  t.set_local_position({});
  t.set_local_rotation(engine::Quat::identity());
  t.set_local_scale({1, 1, 1});
  t.set_size(TableLayout::kHandCardSize);
  if (auto* image = g->get_component<engine::Image>()) {
    image->picture = kBack;
    image->tint = engine::Color::white();
    image->visible = true;
    image->raycast_target = true;
    image->fill_amount = 1;
    image->preserve_aspect = false;
  }
  if (auto* drag = g->get_component<Draggable>()) {
    drag->returnToPlace = true;
    drag->set_enabled(false);
  }
  if (auto* button = g->get_component<engine::Button>()) {
    button->interactable = true;
    button->set_enabled(true);
  }
  if (Card* card = cardOf(g)) {
    card->CV = CardValue{};
    card->isFaceUp = false;
    card->set_enabled(true);
  }
}

}  // namespace

GameObject* makeCardObject(GameObject* parent) {
  GameObject* g = engine::create_object(kCardName, parent);
  g->transform().set_local_position({});
  g->transform().set_size(TableLayout::kHandCardSize);
  g->add_component<engine::Image>()->picture = kBack;
  // Before the Button, so that a drag reaches it; off until the card is in
  // the human's hand (the seat turns it on).
  auto* drag = g->add_component<Draggable>();
  drag->returnToPlace = true;
  drag->set_enabled(false);
  g->add_component<engine::Button>();
  g->add_component<Card>();
  return g;
}

KeptCards::KeptCards(engine::Engine& engine) {
  GameObject* root = engine.create("KeptCards");
  root->set_active(false);
  root->set_dont_destroy_on_load(true);
  root_ = root;
}

GameObject* KeptCards::take(GameObject* parent) {
  GameObject* g = nullptr;
  while (!g && !free_.empty()) {
    g = free_.back().get();
    free_.pop_back();
  }
  if (!g) {
    g = makeCardObject(parent);
  } else {
    g->set_parent(parent, false);  // last among its siblings, as a new one; live again
    if (auto* drag = g->get_component<Draggable>()) drag->forgetDrags();
  }
  out_.emplace_back(g);
  return g;
}

void KeptCards::give_back(GameObject* card) {
  GameObject* root = root_.get();
  if (!card || card->is_destroyed() || !root || card->parent() == root) return;
  if (!cardOf(card)) {
    engine::destroy(card);
    return;
  }
  // Under the inactive root: its sequences end, its behaviours are told.
  // Active itself, so that the next parent brings it to life.
  card->set_parent(root, false);
  card->set_active(true);
  asMade(card);
  free_.emplace_back(card);
}

void KeptCards::take_back_all() {
  for (const auto& ref : out_)
    if (GameObject* g = ref.get()) give_back(g);
  out_.clear();
}

engine::Template KeptCards::prefab() {
  return [this](GameObject* parent) { return take(parent); };
}

std::function<void(GameObject*)> KeptCards::release() {
  return [this](GameObject* card) { give_back(card); };
}

void takeBackOnSceneChange(engine::Engine& engine, const std::shared_ptr<KeptCards>& kept) {
  std::weak_ptr<KeptCards> weak = kept;
  engine.scenes().scene_unloading.subscribe([weak](const std::string&) {
    if (auto k = weak.lock()) k->take_back_all();
  });
}

}  // namespace zorvi::game
