// The rate-us popup at the end of the fifth game: its two buttons, clicked
// where they are drawn, close it; only "Rate" stores that the player rated.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "menu/rate_us_popup.h"
#include "scenes/table_fixture.h"

namespace zorvi::game::testing {
namespace {

using engine::GameObject;

struct RateCase {
  const char* name;
  const char* button;
  int rateFlagAfter;
};

class RateUsPopupTest : public TableFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateUsPopupTest, AButtonOfThePopupClosesIt) {
  UserPrefs::set_Language("English");  // keyed captions read "No string Found" while none is chosen
  UserPrefs::set_GamesPlayed(4);  // this game is the fifth
  UserPrefs::set_RateUs(0);
  configure({1, false, GameMode::Katte, 100, 1});
  build(true);
  ASSERT_TRUE(runGame());
  GameObject* popup = BoardManager::instance->rateUsPopup;
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(driver.run_until([&] { return popup->active_in_hierarchy(); }, 3));

  // Both buttons are there with their captions.
  for (const char* name : {"Rate", "Later"}) {
    GameObject* b = popup->find_child(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_NE(b->get_component<engine::Button>(), nullptr) << name;
    const engine::Label* caption = engine::first_label(b);
    ASSERT_NE(caption, nullptr) << name;
    EXPECT_EQ(caption->text, name);
  }

  // A click elsewhere on the panel does nothing.
  driver.click_at({0, 150});
  driver.frames(2);
  EXPECT_TRUE(popup->active_in_hierarchy());

  driver.tap(popup->find_child(GetParam().button));
  driver.frames(2);
  EXPECT_FALSE(popup->active_in_hierarchy());
  EXPECT_EQ(UserPrefs::RateUs(), GetParam().rateFlagAfter);
  // The score board it covered stays up.
  EXPECT_TRUE(ScoreBoard::instance->scoreBoardPopup->active_in_hierarchy() ||
              ScoreBoard::instance->winnerAnimationPopup->active_in_hierarchy());
}

INSTANTIATE_TEST_SUITE_P(Buttons, RateUsPopupTest,
                         ::testing::Values(RateCase{"Rate", RateUsPopup::kRateCaption, 1},
                                           RateCase{"Later", RateUsPopup::kLaterCaption, 0}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvi::game::testing
