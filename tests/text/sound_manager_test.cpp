/*
 * Checks that a SoundManager obeys the stored sound setting, using an in-memory settings store and
 * an audio output that records effect numbers. The fixture installs both through global pointers
 * before each test. A test writes the setting first and then calls make, which builds the object
 * with its icon and shows it.
 */
#include "text/sound_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime.h"
#include "platform/audio_out.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"

namespace zorvi::game {
namespace {

class Recorder final : public platform::AudioOut {
 public:
  void play(int effect) override { played.push_back(effect); }
  std::vector<int> played;
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserPrefs::set_store(&store);
    platform::set_audio_out(&out);
  }
  void TearDown() override {
    // The pointers refer to members of this fixture, so they are cleared before those members are
    // destroyed.
    platform::set_audio_out(nullptr);
    UserPrefs::set_store(nullptr);
  }
  SoundManager* make() {
    engine::GameObject* g = engine.create("sound");
    icon = g->add_component<engine::Image>();
    auto* s = g->add_component<SoundManager>();
    s->volumeImage = icon;
    s->showIcon();
    return s;
  }
  platform::MemorySettingsStore store;
  Recorder out;
  engine::Engine engine;
  engine::Image* icon = nullptr;
};

TEST_F(SoundTest, SoundOffIsSilentAndShowsTheOffIcon) {
  UserPrefs::set_Sound(0);
  SoundManager* s = make();
  s->Play(Enums::Sound::CardPut);
  EXPECT_TRUE(out.played.empty());
  EXPECT_EQ(icon->picture, "ui/speaker_off");
}

TEST_F(SoundTest, SoundOnPlaysEffectsByNumberAndIgnoresUnknownOnes) {
  UserPrefs::set_Sound(1);
  SoundManager* s = make();
  s->Play(Enums::Sound::CardPut);
  s->Play(15);
  s->Play(16);
  s->Play(-1);
  // CardPut arrives as 3 and 15 passes unchanged, while 16 and -1 leave no entry in the list.
  EXPECT_EQ(out.played, (std::vector<int>{3, 15}));
}

TEST_F(SoundTest, TheSpeakerButtonTwiceRestoresStateAndStoredValue) {
  UserPrefs::set_Sound(1);
  SoundManager* s = make();
  s->changeStatus();
  EXPECT_EQ(UserPrefs::Sound(), 0);
  EXPECT_EQ(icon->picture, "ui/speaker_off");
  s->changeStatus();
  EXPECT_EQ(UserPrefs::Sound(), 1);
  EXPECT_TRUE(SoundManager::soundStatus);
  EXPECT_EQ(icon->picture, "ui/speaker_on");
}

}  // namespace
}  // namespace zorvi::game
