#pragma once
// Card art lookup: the authored face sets and backs with the player's choice
// (CardSpriteHolder), and the table's copy of the chosen set (CardModel) that
// answers which picture belongs to a suit and rank.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/singleton.h"

namespace zorvi::game {

using Picture = std::string;  // a picture id

class CardSpriteHolder : public engine::SharedInstance<CardSpriteHolder> {
 public:
  static inline int cardFace = 0;
  static inline int cardBack = 0;
  static inline int background = 0;

  // The seven face sets, 53 pictures each in face order.
  std::vector<Picture> CardFaceSprite_1, CardFaceSprite_2, CardFaceSprite_3, CardFaceSprite_4, CardFaceSprite_5,
      CardFaceSprite_6, CardFaceSprite_7;
  std::vector<Picture> CardBackSprite;

  // Fills the face sets and backs with the authored picture ids.
  void fillAuthoredPictures();
  const std::vector<Picture>& GetFaceSprite() const;
  Picture GetBackSprite() const;
  // Face set i (0..6): CardFaceSprite_1 .. CardFaceSprite_7.
  std::vector<Picture>& faceSet(int i);
  const std::vector<Picture>& faceSet(int i) const;

 protected:
  void awake() override;
  void on_destroy() override;
};

class CardModel : public engine::MakeSingleton<CardModel> {
 public:
  CardModel();

  Picture cardBack;

  // The chosen face set, 53 pictures in face order (held by the holder, or
  // the authored first set when the scene has none).
  const std::vector<Picture>& cardFaces() const { return *faces_; }
  // The face picture of a card; none for a suit outside 0..4 or a position
  // outside the set.
  std::optional<Picture> getCardFace(int suite, int rank) const;
  Picture getCardBack() const { return cardBack; }
  static std::string getStringSuit(int i);
  static std::string getStringRank(int i);
  // Takes the chosen pictures from the holder (or the authored defaults when
  // the scene has none). The faces are not copied: the model refers to the
  // holder's set until the holder goes, and keeps a copy of it then.
  void takeChoice();
  // The holder is going: a model that refers to its faces keeps a copy.
  void letGoOf(const CardSpriteHolder& holder);

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  const std::vector<Picture>* faces_;
  const CardSpriteHolder* holder_ = nullptr;  // whose faces faces_ points into
  std::vector<Picture> keptFaces_;            // the copy kept when it went
};

// Position of a card in a face set, or -1 for a suit outside 0..4.
int cardFaceIndex(int suite, int rank);

}  // namespace zorvi::game
