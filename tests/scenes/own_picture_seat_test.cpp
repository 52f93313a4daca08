// The player's own picture on the human's seat at the table: avatar 0 until
// it is loaded, then the picture; avatar 0 for good when it cannot be.
#include <gtest/gtest.h>

#include "profile/media_selector.h"
#include "scenes/profile_fixture.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

struct SeatPictureCase {
  const char* name;
  platform::PictureAnswer answer;
  const char* shown;  // the seat's picture once the loader answered
};

class OwnPictureSeat : public TableFixture, public ::testing::WithParamInterface<SeatPictureCase> {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    platform::set_picture_loader(&loader);
  }
  void TearDown() override {
    platform::set_picture_loader(nullptr);
    TableFixture::TearDown();
  }
  testing_support::FakePictureLoader loader;
};

TEST_P(OwnPictureSeat, ShowsThePictureOnceLoaded) {
  store.set_int("DP", 4);
  store.set_string(kCustomAvatarKey, "/pics/me.png");
  loader.answers["/pics/me.png"] = GetParam().answer;
  loader.hold = true;
  build(true);
  driver.frame();
  Player* human = Player::instance;
  ASSERT_NE(human, nullptr);
  const std::string avatar0 = human->playerImage->picture;
  EXPECT_EQ(avatar0.rfind("avatar/", 0), 0u) << avatar0;
  loader.release();
  driver.frames(3);
  EXPECT_EQ(human->playerImage->picture, GetParam().shown[0] ? std::string(GetParam().shown) : avatar0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OwnPictureSeat,
    ::testing::Values(SeatPictureCase{"Loaded", {platform::PictureAnswer::Outcome::Loaded, "own/3", {}}, "own/3"},
                      SeatPictureCase{"Missing", {platform::PictureAnswer::Outcome::Missing, {}, "no file"}, ""},
                      SeatPictureCase{"Refused", {platform::PictureAnswer::Outcome::Refused, {}, "too large"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
