/*
 * Finds picture ids for card faces and backs. The holder owns the sets and the chosen indexes; the
 * model only points at the chosen set, so takeChoice has to run again after each change of choice.
 * A holder that is destroyed calls letGoOf first, which leaves the model a copy of its own.
 */
#include "shop/card_model.h"

#include <utility>

#include "profile/user_prefs.h"
#include "shop/card_pictures.h"

namespace zorvi::game {

namespace {
std::vector<Picture> authoredFaces(int set) {
  std::vector<Picture> faces;
  faces.reserve(kFacesPerSet);
  for (int i = 0; i < kFacesPerSet; ++i) faces.push_back(cardFacePicture(set, i));
  return faces;
}
// The authored first set, made once.
const std::vector<Picture>& firstAuthoredFaces() {
  // A function static lives until the program ends, so a model can point at this set without
  // owning it.
  static const std::vector<Picture> faces = authoredFaces(0);
  return faces;
}
std::vector<Picture> authoredBacks() {
  std::vector<Picture> backs;
  for (int i = 0; i < kCardBacks; ++i) backs.push_back(cardBackPicture(i));
  return backs;
}
}  // namespace

void CardSpriteHolder::fillAuthoredPictures() {
  for (int s = 0; s < kFaceSets; ++s) faceSet(s) = authoredFaces(s);
  CardBackSprite = authoredBacks();
}

void CardSpriteHolder::awake() {
  claim_instance();
  cardFace = UserPrefs::CardFace();
  cardBack = UserPrefs::CardBack();
  // An empty list of backs stands for a holder without any pictures. One that has backs keeps its
  // face sets as they are.
  if (CardBackSprite.empty()) fillAuthoredPictures();
}

void CardSpriteHolder::on_destroy() {
  // Must come while the face sets still exist, because the model copies its set out of this
  // holder.
  if (CardModel::instance) CardModel::instance->letGoOf(*this);
  SharedInstance::on_destroy();
}

std::vector<Picture>& CardSpriteHolder::faceSet(int i) {
  // as_const selects the const overload; without it this function would call itself forever.
  return const_cast<std::vector<Picture>&>(std::as_const(*this).faceSet(i));
}

const std::vector<Picture>& CardSpriteHolder::faceSet(int i) const {
  switch (i) {
    case 1: return CardFaceSprite_2;
    case 2: return CardFaceSprite_3;
    case 3: return CardFaceSprite_4;
    case 4: return CardFaceSprite_5;
    case 5: return CardFaceSprite_6;
    case 6: return CardFaceSprite_7;
    default: return CardFaceSprite_1;
  }
}

// 0 gives CardFaceSprite_1 ... 6 gives CardFaceSprite_7; anything else the first.
const std::vector<Picture>& CardSpriteHolder::GetFaceSprite() const { return faceSet(cardFace); }

Picture CardSpriteHolder::GetBackSprite() const {
  // A stored index outside the catalogue shows the first back.
  if (cardBack >= 0 && cardBack < static_cast<int>(CardBackSprite.size())) return CardBackSprite[cardBack];
  return CardBackSprite.empty() ? Picture{} : CardBackSprite[0];
}

// faces_ points at a real set from the start, so lookups made before start() can dereference it.
CardModel::CardModel() : faces_(&firstAuthoredFaces()) {}

void CardModel::awake() { claim_instance(); }
// Left to start because the holder fills its sets and loads the stored indexes in its own awake.
void CardModel::start() { takeChoice(); }
void CardModel::on_destroy() { MakeSingleton::on_destroy(); }

void CardModel::takeChoice() {
  if (CardSpriteHolder* holder = CardSpriteHolder::instance) {
    faces_ = &holder->GetFaceSprite();
    holder_ = holder;
    cardBack = holder->GetBackSprite();
  } else {
    faces_ = &firstAuthoredFaces();
    holder_ = nullptr;
    cardBack = cardBackPicture(0);
  }
  // Neither branch leaves faces_ pointing here, so a copy kept from an earlier holder can go.
  keptFaces_.clear();
}

void CardModel::letGoOf(const CardSpriteHolder& holder) {
  if (holder_ != &holder) return;
  holder_ = nullptr;
  if (is_destroyed()) {
    // Going with it (both on the table's object): nothing is drawn any more.
    faces_ = &firstAuthoredFaces();
    return;
  }
  // Copy first, then redirect: in the other order the copy would read from itself and the faces
  // would be lost.
  keptFaces_ = *faces_;
  faces_ = &keptFaces_;
}

// Each suit takes 13 positions for ranks 2..14. The two of clubs is 2 - 2 = 0, the two of diamonds
// 2 + 11 = 13 and the ace of spades 14 + 37 = 51. Rank is not checked, so the caller keeps it in
// range; for the joker it is ignored.
int cardFaceIndex(int suite, int rank) {
  switch (suite) {
    case 0: return 52;
    case 1: return rank - 2;
    case 2: return rank + 11;
    case 3: return rank + 24;
    case 4: return rank + 37;
    default: return -1;
  }
}

std::optional<Picture> CardModel::getCardFace(int suite, int rank) const {
  const int i = cardFaceIndex(suite, rank);
  // Covers both the -1 of an unknown suit and a set shorter than expected, such as one of 52
  // pictures asked for the joker.
  if (i < 0 || i >= static_cast<int>(faces_->size())) return std::nullopt;
  return (*faces_)[static_cast<std::size_t>(i)];
}

std::string CardModel::getStringSuit(int i) {
  switch (i) {
    case 0: return "Joker";
    case 1: return "Club";
    case 2: return "Diamond";
    case 3: return "Heart";
    case 4: return "Spade";
    default: return std::to_string(i);
  }
}

std::string CardModel::getStringRank(int i) {
  switch (i) {
    case 0: return "Joker";
    case 11: return "Jack";
    case 12: return "Queen";
    case 13: return "King";
    case 14: return "Ace";
    default: return std::to_string(i);
  }
}

}  // namespace zorvi::game
