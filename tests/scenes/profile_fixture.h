/*
 * Lets a test run the profile header frame by frame while deciding what each picture load and
 * image choice answers. SetUp puts the fixture's fakes behind the platform's loader and chooser,
 * and TearDown takes them out again. A test sets its answers, then calls open_menu(), which
 * registers and loads the scene and fills menu and manager; reopen_menu() and child() depend on
 * that.
 */
#pragma once
// The main menu's profile on the headless driver, with the picture loader
// and the chooser replaced by fakes whose answers the test gives (now, or
// frames later).

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_driver.h"
#include "engine/toast.h"
#include "menu/scene_controller.h"
#include "platform/file_chooser.h"
#include "platform/picture_loader.h"
#include "profile/media_selector.h"
#include "profile/prefs_fixture.h"
#include "profile/user_dp.h"
#include "profile/user_profile_manager.h"
#include "scenes/profile_panels.h"

namespace zorvi::game::testing_support {

// Answers from a table by path; a path not in it is missing. With `hold`
// on, answers wait until release().
class FakePictureLoader : public platform::PictureLoader {
 public:
  using Answer = platform::PictureAnswer;
  std::map<std::string, Answer> answers;
  bool hold = false;
  std::vector<std::string> asked;

  // The answer is looked up now and held with its pending result, so changing answers later does
  // not affect a load already asked for. With hold off the result is finished before it is
  // returned, along with any still held from earlier.
  std::shared_ptr<const platform::Pending<Answer>> load(const std::string& path, int max_side) override {
    asked.push_back(path);
    last_max_side = max_side;
    auto p = std::make_shared<platform::Pending<Answer>>();
    held_.push_back({p, answer_for(path)});
    if (!hold) release();
    return p;
  }
  // Finishes the loads in the order they were asked for, then forgets them, so a second call does
  // nothing.
  void release() {
    for (auto& [p, a] : held_) p->finish(a);
    held_.clear();
  }
  int last_max_side = 0;

 private:
  Answer answer_for(const std::string& path) const {
    auto it = answers.find(path);
    return it != answers.end() ? it->second : Answer{Answer::Outcome::Missing, {}, "no file"};
  }
  std::vector<std::pair<std::shared_ptr<platform::Pending<Answer>>, Answer>> held_;
};

class FakeChooser : public platform::ImageChooser {
 public:
  platform::ChooserAnswer next;
  std::vector<std::string> titles;
  // The result comes back already finished, so next must be set before the code under test asks.
  std::shared_ptr<const platform::Pending<platform::ChooserAnswer>> choose_image(const std::string& title) override {
    titles.push_back(title);
    return platform::Pending<platform::ChooserAnswer>::done(next);
  }
};

class ProfileMenuTest : public zorvi::testing_support::PrefsStoreTest {
 protected:
  void SetUp() override {
    PrefsStoreTest::SetUp();
    platform::set_picture_loader(&loader);
    platform::set_image_chooser(&chooser);
    // The name is static, so one set by an earlier test would otherwise still be there.
    UserProfileManager::_userName = UserProfileManager::kDefaultName;
  }
  void TearDown() override {
    // The fakes are members of this fixture, so the platform must drop its pointers before they
    // are destroyed.
    platform::set_picture_loader(nullptr);
    platform::set_image_chooser(nullptr);
    PrefsStoreTest::TearDown();
  }
  // A menu scene holding the profile (and, when asked, a language panel);
  // one frame run.
  void open_menu(bool with_language_panel = true) {
    // The flag is captured by value because the builder runs when the scene loads, also from
    // reopen_menu(), long after this call has returned.
    engine.scenes().register_scene(SceneController::MAINMENU, [with_language_panel](engine::Engine& e) {
      engine::GameObject* root = e.create("MainMenu");
      if (with_language_panel) engine::create_object("languageSelcetionPanel", root);
      build_profile_header(root);
    });
    engine.scenes().load_scene(SceneController::MAINMENU);
    driver.frame();
    driver.frame();
    menu = engine.find("MainMenu");
    ASSERT_TRUE(menu);
    manager = UserProfileManager::instance;
    ASSERT_TRUE(manager);
  }
  // Loading builds the menu anew, so both pointers are fetched again; objects a test kept from
  // before belong to the old menu.
  void reopen_menu() {
    engine.scenes().load_scene(SceneController::MAINMENU);
    driver.frame();
    driver.frame();
    menu = engine.find("MainMenu");
    manager = UserProfileManager::instance;
  }
  engine::GameObject* child(const char* path) const {
    engine::GameObject* o = menu->find_child(path);
    EXPECT_TRUE(o) << path;
    return o;
  }
  std::string toast_text() {
    engine::Toast* t = engine::Toast::find(engine);
    return t && t->showing() ? t->text() : std::string();
  }
  std::vector<int> tile_ids() const {
    std::vector<int> ids;
    for (AvatarItem* item : UserDP::instance->tiles()) ids.push_back(item->id);
    return ids;
  }
  // Ids of the tiles tinted for the highlight.
  std::vector<int> highlighted() const {
    std::vector<int> ids;
    for (AvatarItem* item : UserDP::instance->tiles())
      if (item->frame->tint == UserDP::selectedItemColor) ids.push_back(item->id);
    return ids;
  }

  FakePictureLoader loader;
  FakeChooser chooser;
  engine::Engine engine;
  // Holds a reference to engine, so it must be declared after it.
  engine::HeadlessDriver driver{engine};
  engine::GameObject* menu = nullptr;
  UserProfileManager* manager = nullptr;
};

}  // namespace zorvi::game::testing_support
