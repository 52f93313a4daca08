/*
 * Takes AudioOut through opening, playing and closing, and through the ways each can fail. A play
 * that cannot be done is expected to return false, while a failed open throws SdlError and leaves
 * the object closed. Each test makes its own AudioOut, but the environment and the loaded
 * libraries belong to the whole process, so one test puts a variable back and another skips itself
 * if the mixer is already loaded.
 */
#include "sdl/audio_out.h"

#include <dlfcn.h>

#include "sdl/sdl_fixture.h"
#include "sdl/sdl_error.h"

namespace zorvi::sdl {
namespace {

class AudioOutTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::use_headless_drivers(); }
};

TEST_F(AudioOutTest, PlaysEveryEffectAndLetsThemOverlap) {
  AudioOut audio;
  ASSERT_NO_THROW(audio.open());
  ASSERT_TRUE(audio.is_open());
  for (int i = 0; i < zorvi::art::kSoundEffectCount; ++i) EXPECT_TRUE(audio.play(i)) << i;
  EXPECT_GE(audio.playing(), 2);
  audio.close();
}

TEST_F(AudioOutTest, IgnoresWhatItCannotPlay) {
  AudioOut audio;
  EXPECT_FALSE(audio.play(zorvi::art::SoundEffect::Ding)) << "played while closed";
  audio.open();
  EXPECT_FALSE(audio.play(-1));
  EXPECT_FALSE(audio.play(zorvi::art::kSoundEffectCount));
  // Fills the channels without checking each result; the refusal below relies on these sounds
  // still playing when the loop ends.
  for (int i = 0; i < AudioOut::kChannels; ++i) audio.play(zorvi::art::SoundEffect::GameAward);
  EXPECT_FALSE(audio.play(zorvi::art::SoundEffect::GameAward)) << "more sounds than channels";
}

TEST_F(AudioOutTest, ClosesAndOpensAgain) {
  AudioOut audio;
  audio.open();
  audio.close();
  audio.close();
  EXPECT_FALSE(audio.is_open());
  EXPECT_FALSE(audio.play(0));
  audio.open();
  EXPECT_TRUE(audio.play(0));
}

TEST_F(AudioOutTest, NamesTheFailingCall) {
  const char* was = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because the setenv below may invalidate the pointer from getenv.
  const std::string before = was ? was : "dummy";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioOut audio;
  try {
    audio.open();
    // Records the failure without leaving the test, so the driver variable is still restored
    // below.
    ADD_FAILURE() << "opened audio on a driver that does not exist";
  } catch (const SdlError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("SDL_InitSubSystem: ", 0), 0u) << e.what();
  }
  ::setenv("SDL_AUDIODRIVER", before.c_str(), 1);
  EXPECT_FALSE(audio.is_open());
}

// SDL2_mixer is in the process only once the sound opens.
TEST_F(AudioOutTest, LoadsTheMixerWhenItOpens) {
  // RTLD_NOLOAD yields a handle only if the library is already loaded; that handle adds a
  // reference, hence the dlclose.
  if (void* h = ::dlopen(kMixerLibrary, RTLD_NOW | RTLD_NOLOAD)) {
    ::dlclose(h);
    GTEST_SKIP() << "an earlier test in this process loaded the mixer";
  }
  AudioOut audio;
  EXPECT_FALSE(audio.play(0));
  EXPECT_EQ(::dlopen(kMixerLibrary, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before open()";
  audio.open();
  void* h = ::dlopen(kMixerLibrary, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(h, nullptr);
  if (h) ::dlclose(h);
  EXPECT_TRUE(audio.play(0));
}

// A mixer that cannot be loaded is an audio that cannot open: the reason is
// thrown (the game logs it and stays silent), every try the same.
TEST_F(AudioOutTest, WithoutTheMixerStaysClosed) {
  struct Case {
    const char* library;
    const char* why;  // a part of the reason
  };
  // The first library cannot be loaded at all; the second loads but lacks the mixer's functions,
  // so the symbol lookup fails instead.
  for (const Case& c : {Case{"libzorvi-no-such-mixer.so.0", "SDL_LoadObject: "}, Case{"libz.so.1", "no Mix_OpenAudio"}}) {
    const char* library = c.library;
    AudioOut audio(library);
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        audio.open();
        ADD_FAILURE() << "opened without a mixer: " << library;
      } catch (const SdlError& e) {
        EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
      }
      EXPECT_FALSE(audio.is_open());
      EXPECT_FALSE(audio.play(0));
      EXPECT_EQ(audio.playing(), 0);
      audio.close();
    }
  }
  // SDL_WasInit reports for the whole process, so audio left running by an earlier test would fail
  // here too.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio started without a mixer";
}

}  // namespace
}  // namespace zorvi::sdl
