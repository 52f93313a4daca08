#pragma once
// The table's card objects: how one is made, and a store that keeps them from
// one game to the next so that a run of games at one table does not make and
// free a hand of cards for every game.
//
//   KeptCards kept(engine);                    // its root outlives the scenes
//   dealer->cardPrefab = kept.prefab();        // a kept card, or a new one
//   dealer->cardRelease = kept.release();      // back into the store
//
// A card given out again looks and behaves as one just made under its new
// parent: every field the table changes on a card during a game (its value,
// face, picture, tint, place, turn, size, scale, lock, drag, a hidden card's
// spinner) is put back as makeCardObject left it. At a scene's end the store
// takes back every card it gave out that is still there, before the scene is
// torn down.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace zorvi::game {

// A card object as the table makes it, under `parent`: a back picture, a
// Draggable (off), a Button and the Card, in that order.
engine::GameObject* makeCardObject(engine::GameObject* parent);

class KeptCards {
 public:
  // Makes the store's root in `engine`: inactive, kept over scene loads,
  // freed with the cards in it by the engine's teardown.
  explicit KeptCards(engine::Engine& engine);
  KeptCards(const KeptCards&) = delete;
  KeptCards& operator=(const KeptCards&) = delete;

  // A card under `parent`: a kept one put back as made, else a new one.
  engine::GameObject* take(engine::GameObject* parent);
  // Takes a card made by take() back into the store (a card it did not give
  // out, or one destroyed, is left alone).
  void give_back(engine::GameObject* card);
  // Every card given out that is still there, back into the store.
  void take_back_all();

  std::size_t kept() const { return free_.size(); }
  engine::GameObject* root() const { return root_.get(); }

  // The functions for Dealer::cardPrefab and Dealer::cardRelease.
  engine::Template prefab();
  std::function<void(engine::GameObject*)> release();

 private:
  engine::ObjectRef<engine::GameObject> root_;
  std::vector<engine::ObjectRef<engine::GameObject>> out_;   // given out, perhaps given back since
  std::vector<engine::ObjectRef<engine::GameObject>> free_;  // under the root, ready to give out
};

// Takes every card of `kept` back whenever a scene of `engine` is left
// (before its roots are destroyed), for as long as `kept` lives.
void takeBackOnSceneChange(engine::Engine& engine, const std::shared_ptr<KeptCards>& kept);

}  // namespace zorvi::game
