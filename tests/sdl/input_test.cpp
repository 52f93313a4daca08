// The desktop's typing reaches the text field being edited, and only it:
// committed and composed text, Backspace, Enter and Escape; the desktop's
// text input is on exactly while a field is edited.
#include "sdl/input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "sdl/sdl_fixture.h"
#include "sdl/window.h"

namespace zorvi::sdl {
namespace {

class TypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::use_headless_drivers();
    sdl.emplace(SDL_INIT_VIDEO);
    target.emplace();
    field = engine.create("field")->add_component<engine::TextInput>();
    engine.input().on_back.subscribe([this] { ++backs; });
  }
  void TearDown() override {
    target.reset();
    sdl.reset();
  }
  void send(const SDL_Event& e) {
    input.handle(e, engine, *target);
    engine.frame(0.04);
  }

 public:
  static SDL_Event text(SDL_EventType type, const char* s) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) std::strncpy(e.text.text, s, sizeof e.text.text - 1);
    else std::strncpy(e.edit.text, s, sizeof e.edit.text - 1);
    return e;
  }
  static SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }

 protected:
  std::optional<SdlLibrary> sdl;
  std::optional<OffscreenTarget> target;
  engine::Engine engine;
  engine::TextInput* field = nullptr;
  InputTranslator input;
  int backs = 0;
};

TEST_F(TypingTest, TypingGoesToTheEditedFieldOnly) {
  send(text(SDL_TEXTINPUT, "lost"));
  EXPECT_EQ(field->text(), "");
  field->begin_edit();
  send(text(SDL_TEXTEDITING, "\xe0\xa4\x95"));
  EXPECT_EQ(field->composition(), "\xe0\xa4\x95");
  send(text(SDL_TEXTINPUT, "\xe0\xa4\x95\xe0\xa4\xbe"));  // का
  EXPECT_EQ(field->text(), "\xe0\xa4\x95\xe0\xa4\xbe");
  EXPECT_EQ(field->composition(), "");
  send(key(SDLK_BACKSPACE, /*repeat=*/true));  // held down: it repeats
  EXPECT_EQ(field->text(), "\xe0\xa4\x95");
  send(key(SDLK_ESCAPE));
  EXPECT_EQ(backs, 0) << "Escape ends the edit, it is not the back key then";
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(field->text(), "");
  send(key(SDLK_ESCAPE));
  EXPECT_EQ(backs, 1);
}

TEST_F(TypingTest, EnterEndsTheEdit) {
  field->begin_edit();
  send(text(SDL_TEXTINPUT, "Asha"));
  send(key(SDLK_RETURN));
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(field->text(), "Asha");
}

TEST_F(TypingTest, TheGameKeysWaitWhileAFieldIsEdited) {
  std::vector<engine::KeyCode> keys;
  engine.input().on_key.subscribe([&](engine::KeyCode k) { keys.push_back(k); });
  field->begin_edit();
  for (SDL_Keycode k : {SDLK_SPACE, SDLK_TAB, SDLK_l, SDLK_h, SDLK_LEFT, SDLK_RETURN}) send(key(k));
  EXPECT_TRUE(keys.empty()) << "typing a name moves no focus and plays no card";
  send(key(SDLK_TAB));  // the edit ended with Enter
  send(key(SDLK_SPACE));
  EXPECT_EQ(keys, (std::vector<engine::KeyCode>{engine::KeyCode::Tab, engine::KeyCode::Space}));
}

TEST_F(TypingTest, TheDesktopsTextInputIsOnWhileAFieldIsEdited) {
  SDL_StopTextInput();
  follow_text_field(target->mapping());
  EXPECT_FALSE(SDL_IsTextInputActive());
  field->begin_edit();
  follow_text_field(target->mapping());
  EXPECT_TRUE(SDL_IsTextInputActive());
  field->end_edit();
  follow_text_field(target->mapping());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

// IBus with m17n lets Enter through and queues its commit right behind it:
// that commit is what the input method means ("फ़्" pending commits "फ़"),
// but not a commit behind another key.
struct EnterCase {
  const char* name;
  std::vector<SDL_Event> queued_behind_enter;
  std::string taken;
};
void PrintTo(const EnterCase& c, std::ostream* out) { *out << c.name; }
class EnterWhileComposing : public TypingTest, public ::testing::WithParamInterface<EnterCase> {};

const char* const kFaPending = "\xe0\xa4\xab\xe0\xa4\xbc\xe0\xa5\x8d";  // फ़्
const char* const kFa = "\xe0\xa4\xab\xe0\xa4\xbc";                      // फ़

TEST_P(EnterWhileComposing, TakesTheCommitThatFollowsIt) {
  SDL_StartTextInput();
  field->begin_edit();
  send(text(SDL_TEXTEDITING, kFaPending));
  for (SDL_Event e : GetParam().queued_behind_enter) SDL_PushEvent(&e);
  send(key(SDLK_RETURN));
  for (SDL_Event e; SDL_PollEvent(&e) != 0;) send(e);
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(field->text(), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterWhileComposing,
    ::testing::Values(
        EnterCase{"TheCommitBehindIt",
                  {TypingTest::text(SDL_TEXTEDITING, kFaPending), TypingTest::text(SDL_TEXTINPUT, kFa)},
                  kFa},
        // Without a commit the pending text shown is taken.
        EnterCase{"NoCommit", {}, kFaPending},
        EnterCase{"ACommitBehindAnotherKey", {TypingTest::key(SDLK_a), TypingTest::text(SDL_TEXTINPUT, "a")},
                  kFaPending}),
    [](const auto& info) { return std::string(info.param.name); });

// Stopping the text input makes IBus reset, and it answers with a commit of
// the syllable it held, which SDL takes up at its first pump after the text
// input is on again. The field took that syllable when its edit ended: the
// answer must not land in the next edit.
void ime_answers_the_reset() {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, "\xe0\xa4\x97", sizeof e.text.text - 1);  // ग
  SDL_PushEvent(&e);
}

TEST_F(TypingTest, WhatTheInputMethodHeldForTheLastEditIsDropped) {
  SDL_StopTextInput();
  field->begin_edit();
  follow_text_field(target->mapping(), ime_answers_the_reset);
  ASSERT_TRUE(SDL_IsTextInputActive());
  for (SDL_Event e; SDL_PollEvent(&e) != 0;) send(e);
  EXPECT_EQ(field->text(), "");
  send(text(SDL_TEXTINPUT, "Asha"));  // what is typed then is taken
  EXPECT_EQ(field->text(), "Asha");
}

// A close of the window is the runtime's close request, which the game may
// answer with a question; SDL_QUIT (a signal's, SIGTERM) quits at once.
class CloseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::use_headless_drivers();
    sdl.emplace(SDL_INIT_VIDEO);
    target.emplace();
    engine.application().set_close_handler(this, [this] {
      ++asked;
      return true;  // a game under way: asked instead
    });
  }
  void TearDown() override {
    target.reset();
    sdl.reset();
  }
  EventResult send(Uint32 type, Uint8 window_event = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = window_event;
    const EventResult r = input.handle(e, engine, *target);
    engine.frame(0.04);
    return r;
  }

  std::optional<SdlLibrary> sdl;
  std::optional<OffscreenTarget> target;
  engine::Engine engine;
  InputTranslator input;
  int asked = 0;
};

TEST_F(CloseTest, TheWindowsCloseAsksTheGameFirst) {
  EXPECT_EQ(send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE), EventResult::None);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(engine.application().quit_requested);
  engine.application().clear_close_handler(this);  // the menu: nobody asks
  send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(engine.application().quit_requested);
}

TEST_F(CloseTest, SigtermQuitsAtOnce) {
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
  if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) GTEST_SKIP() << "SDL does not take SIGTERM here";
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  std::raise(SIGTERM);
  SDL_Event e{};
  bool quit = false;
  while (SDL_PollEvent(&e))
    if (input.handle(e, engine, *target) == EventResult::Quit) quit = true;
  EXPECT_TRUE(quit);
  EXPECT_EQ(asked, 0) << "a signal asks nothing";
}

TEST_F(CloseTest, TheLastWindowClosedSendsNoQuitOfItsOwn) {
  // Else SDL would follow the close with SDL_QUIT, which quits unasked.
  Window window("close", 320, 200);
  const char* hint = SDL_GetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
  ASSERT_NE(hint, nullptr);
  EXPECT_STREQ(hint, "0");
}

}  // namespace
}  // namespace zorvi::sdl
