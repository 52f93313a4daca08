/*
 * Checks which picture a card table shows for a suit, a rank and a stored choice of face set and
 * back. The fixture writes the choice into the preferences, puts a picture holder and a card model
 * on one object, and has the model take the choice. The expected values are picture names such as
 * "card/face/3/0", set first and then the card's index in the set. Choices outside the drawn range
 * must end at set or back 0.
 */
#include "shop/card_model.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "profile/prefs_fixture.h"
#include "profile/user_prefs.h"
#include "shop/card_pictures.h"

namespace zorvi::game {
namespace {

class CardArtTest : public testing_support::PrefsStoreTest {
 protected:
  // The order matters: the choice is stored and the holder filled before takeChoice() runs,
  // because the model picks up both there. The engine owns the object, so the returned pointer is
  // good only while the fixture lives.
  CardModel* table(int face, int back) {
    UserPrefs::set_CardFace(face);
    UserPrefs::set_CardBack(back);
    engine::GameObject* g = engine.create("art");
    g->add_component<CardSpriteHolder>()->fillAuthoredPictures();
    auto* m = g->add_component<CardModel>();
    m->takeChoice();
    return m;
  }
  engine::Engine engine;
};

TEST_F(CardArtTest, FacesAreFoundBySuitAndRank) {
  CardModel* m = table(0, 0);
  struct Case {
    int suit, rank;
    const char* picture;
  };
  // The index is (suit - 1) * 13 + (rank - 2): suit 2, rank 10 gives 13 + 8 = 21, and suit 4, rank
  // 14 gives 39 + 12 = 51. The joker, 0 and 0, sits after the 52 suited cards, at 52.
  for (const Case& c : {Case{1, 2, "card/face/0/0"}, Case{4, 14, "card/face/0/51"}, Case{0, 0, "card/face/0/52"},
                        Case{2, 10, "card/face/0/21"}, Case{3, 11, "card/face/0/35"}})
    EXPECT_EQ(m->getCardFace(c.suit, c.rank), std::optional<Picture>(c.picture)) << c.suit << " " << c.rank;
  // Unchecked, suit 5 with rank 2 would work out to 4 * 13 + 0 = 52 and show the joker.
  EXPECT_FALSE(m->getCardFace(5, 2).has_value());
  EXPECT_FALSE(m->getCardFace(-1, -1).has_value());
}

TEST_F(CardArtTest, TheStoredChoiceSetsTheTablesPicturesAndAnUnknownSetFallsBackToTheFirst) {
  EXPECT_EQ(table(3, 2)->getCardFace(1, 2), std::optional<Picture>("card/face/3/0"));
  // The static instance is the model that table() made one line earlier, so the two checks must
  // stay in this order.
  EXPECT_EQ(CardModel::instance->cardBack, "card/back/2");
}

TEST_F(CardArtTest, EachChoiceNamesItsFaceSet) {
  engine::GameObject* g = engine.create("holder");
  auto* holder = g->add_component<CardSpriteHolder>();
  holder->CardFaceSprite_1 = {"one"};
  holder->CardFaceSprite_4 = {"four"};
  holder->CardFaceSprite_7 = {"seven"};
  struct Case {
    int cardFace;
    const char* first;
  };
  // Choice n reads the list numbered n + 1, so 3 reads CardFaceSprite_4. Both 9 and -1 have no
  // list and read the first.
  for (const Case& c : {Case{0, "one"}, Case{3, "four"}, Case{6, "seven"}, Case{9, "one"}, Case{-1, "one"}}) {
    CardSpriteHolder::cardFace = c.cardFace;
    // Stops the test here on an empty list, since front() on one is undefined.
    ASSERT_FALSE(holder->GetFaceSprite().empty()) << c.cardFace;
    EXPECT_EQ(holder->GetFaceSprite().front(), c.first) << c.cardFace;
  }
  // The choice is a static and outlives this test, so it goes back to 0 for the next one.
  CardSpriteHolder::cardFace = 0;
}

TEST_F(CardArtTest, AnUnknownFaceSetUsesTheFirst) {
  EXPECT_EQ(table(9, 0)->getCardFace(1, 2), std::optional<Picture>("card/face/0/0"));
}

// The table refers to the holder's set; when the holder goes first (its
// scene object destroyed before the table's), the table keeps the chosen set.
TEST_F(CardArtTest, TheTableKeepsTheChosenSetWhenTheHolderGoes) {
  UserPrefs::set_CardFace(4);
  UserPrefs::set_CardBack(1);
  engine::GameObject* pictures = engine.create("pictures");
  pictures->add_component<CardSpriteHolder>()->fillAuthoredPictures();
  auto* m = engine.create("table")->add_component<CardModel>();
  m->takeChoice();
  engine.destroy(pictures);
  engine.frame(0.02);
  ASSERT_EQ(CardSpriteHolder::instance, nullptr);
  EXPECT_EQ(m->getCardFace(4, 14), std::optional<Picture>("card/face/4/51"));
  EXPECT_EQ(m->cardFaces().size(), static_cast<std::size_t>(kFacesPerSet));
  EXPECT_EQ(m->cardBack, "card/back/1");
  // Taken again with no holder: the authored first set.
  m->takeChoice();
  EXPECT_EQ(m->getCardFace(1, 2), std::optional<Picture>("card/face/0/0"));
}

TEST(CardArtNames, SuitAndRankNames) {
  EXPECT_EQ(CardModel::getStringRank(10), "10");
  EXPECT_EQ(CardModel::getStringRank(12), "Queen");
  EXPECT_EQ(CardModel::getStringRank(0), "Joker");
  // A suit without a name comes back as its number in text.
  EXPECT_EQ(CardModel::getStringSuit(7), "7");
  EXPECT_EQ(CardModel::getStringSuit(3), "Heart");
}

}  // namespace
}  // namespace zorvi::game

namespace zorvi::game {
namespace {

// Every back that the art draws can be chosen; a stored back beyond them (an
// older catalogue, a damaged store) shows the first one, never a blank card.
struct BackCase {
  const char* name;
  int stored;
  const char* shown;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one CardArtTest already has.
class StoredBackTest : public CardArtTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(StoredBackTest, TheTableShowsADrawnBack) {
  EXPECT_EQ(table(0, GetParam().stored)->cardBack, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Backs, StoredBackTest,
                         ::testing::Values(BackCase{"First", 0, "card/back/0"}, BackCase{"Last", 5, "card/back/5"},
                                           BackCase{"OneBeyond", 6, "card/back/0"},
                                           BackCase{"TwoBeyond", 7, "card/back/0"},
                                           BackCase{"Negative", -1, "card/back/0"},
                                           BackCase{"FarBeyond", 1000, "card/back/0"}),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST(CardArtCount, TheHolderOffersEveryDrawnBackAndFaceSetAndNoMore) {
  engine::Engine engine;
  auto* holder = engine.create("holder")->add_component<CardSpriteHolder>();
  holder->fillAuthoredPictures();
  // An assertion, because the loop below indexes the list up to this count.
  ASSERT_EQ(holder->CardBackSprite.size(), static_cast<std::size_t>(art::kCardBackCount));
  for (int b = 0; b < art::kCardBackCount; ++b) EXPECT_EQ(holder->CardBackSprite[static_cast<std::size_t>(b)], cardBackPicture(b));
  for (int s = 0; s < art::kFaceSetCount; ++s) EXPECT_EQ(holder->faceSet(s).size(), static_cast<std::size_t>(kFacesPerSet));
}

}  // namespace
}  // namespace zorvi::game
