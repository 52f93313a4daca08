// The window's close request: the owner's handler may keep the application
// running; without one (or once its owner cleared it) the close quits.
#include "engine/application.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_driver.h"

namespace zorvi::engine {
namespace {

class CloseRequestTest : public ::testing::Test {
 protected:
  Engine engine;
  HeadlessDriver driver{engine};
  ApplicationState& app = engine.application();
  int owner_a = 0, owner_b = 0;
};

TEST_F(CloseRequestTest, WithoutAHandlerTheCloseQuitsInTheNextFrame) {
  driver.close_window();
  EXPECT_FALSE(app.quit_requested) << "delivered with the frame's input";
  driver.frame();
  EXPECT_TRUE(app.quit_requested);
}

TEST_F(CloseRequestTest, TheHandlerKeepsTheApplicationRunningUntilItLetsGo) {
  int asked = 0;
  app.set_close_handler(&owner_a, [&] { return ++asked == 1; });  // asks once, then lets go
  driver.close_window();
  driver.frame();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(app.quit_requested);
  driver.close_window();
  driver.frame();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(app.quit_requested);
}

TEST_F(CloseRequestTest, OnlyTheOwnerClearsItsHandler) {
  app.set_close_handler(&owner_a, [] { return true; });
  app.set_close_handler(&owner_b, [] { return true; });  // the next scene's, before the last one went
  app.clear_close_handler(&owner_a);
  EXPECT_FALSE(app.request_close());
  EXPECT_FALSE(app.quit_requested);
  app.clear_close_handler(&owner_b);
  EXPECT_TRUE(app.request_close());
  EXPECT_TRUE(app.quit_requested);
}

TEST_F(CloseRequestTest, AHandlerMayClearItselfWhileItRuns) {
  app.set_close_handler(&owner_a, [&] {
    app.clear_close_handler(&owner_a);
    return true;
  });
  EXPECT_FALSE(app.request_close());
  EXPECT_TRUE(app.request_close());
}

}  // namespace
}  // namespace zorvi::engine
