/*
 * Checks the interface controls by what a caller can observe. Rich text is parsed straight into
 * runs, while the controls are components added to objects of a real Engine and driven by direct
 * calls or by input events. Pushed input takes effect in the next frame, so those tests push, run
 * a frame and then look; direct calls are checked at once. Listeners write into local variables,
 * which shows both what was reported and how often.
 */
#include "engine/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/counting_sleeper.h"
#include "engine/runtime.h"

namespace zorvi::engine {
namespace {

using ::testing::ElementsAre;

// One text and the runs it must give. An empty `expected` means no run at all, not one run with
// empty text.
struct RichCase {
  const char* name;
  const char* text;
  std::vector<std::string> expected;  // "style|b|i|text"
};

// Flattens a run into one string, so that a mismatch prints readably. The bars stay when a part is
// missing: plain text starts with "|||", and a bold italic y gives "|b|i|y". The colour is left
// out, so it needs a test of its own.
std::string describe(const TextRun& r) {
  return r.style + "|" + (r.bold ? "b" : "") + "|" + (r.italic ? "i" : "") + "|" + r.text;
}

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoRuns) {
  std::vector<std::string> got;
  for (auto& r : parse_rich_text(GetParam().text)) got.push_back(describe(r));
  EXPECT_EQ(got, GetParam().expected);
}

// From UnknownTagIsText to BadColourIsText the rows pin the fallback: markup that cannot be
// applied stays in the text, in the same run as the words around it. The first string becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Label, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "Coins 500", {"|||Coins 500"}},
        RichCase{"Empty", "", {}},
        RichCase{"NamedStyle", "<style=H1>Winner</style> team", {"H1|||Winner", "||| team"}},
        RichCase{"QuotedStyle", "<style=\"H1\">A</style>", {"H1|||A"}},
        RichCase{"Nested", "<b>x<i>y</i></b>", {"|b||x", "|b|i|y"}},
        RichCase{"UnknownTagIsText", "a<u>b", {"|||a<u>b"}},
        RichCase{"UnclosedAngle", "5 < 6", {"|||5 < 6"}},
        RichCase{"StrayCloseIsText", "a</style>b", {"|||a</style>b"}},
        RichCase{"BadColourIsText", "<color=red>x", {"|||<color=red>x"}},
        RichCase{"HindiBytesKept", "<style=H1>\xe0\xa4\xb9</style>", {"H1|||\xe0\xa4\xb9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTest, ColourTagGivesTheColour) {
  auto runs = parse_rich_text("<color=#FF000080>red</color>");
  ASSERT_EQ(runs.size(), 1u);
  // Stops here when there is no colour, since the next lines dereference the optional.
  ASSERT_TRUE(runs[0].color.has_value());
  EXPECT_FLOAT_EQ(runs[0].color->r, 1);
  // The last two digits are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(runs[0].color->a, 128 / 255.0f, 1e-6);
}

TEST(LabelTest, RichTextOffKeepsTagsAsText) {
  Label l;
  l.text = "<style=H1>Hi</style>";
  EXPECT_EQ(l.plain_text(), "Hi");
  // The switch acts on the same stored text, without setting it again.
  l.rich_text = false;
  EXPECT_EQ(l.plain_text(), "<style=H1>Hi</style>");
}

class ControlsTest : public ::testing::Test {
 protected:
  // Must stay above `go`, whose initializer already uses the engine. Each test gets a new fixture,
  // and so its own engine and object.
  Engine engine;
  GameObject* go = engine.create("control");
};

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
  auto* s = go->add_component<Slider>();
  std::vector<float> seen;
  s->on_value_changed.subscribe([&](float v) { seen.push_back(v); });
  s->set_range(0, 10);
  // 12 is clamped to 10 and reported; the second 12 ends at the same 10 and is silent. With whole
  // numbers on, 3.4 becomes 3 and is reported. The 7 is stored with notification off, so the value
  // ends at 7 but the listener saw only 10 and 3.
  s->set_value(12);
  s->set_value(12);
  s->set_whole_numbers(true);
  s->set_value(3.4f);
  s->set_value(7, false);
  EXPECT_THAT(seen, ElementsAre(10, 3));
  EXPECT_EQ(s->value(), 7);
}

TEST_F(ControlsTest, TextInputCutsAtTheLimitByCharacters) {
  auto* t = go->add_component<TextInput>();
  t->character_limit = 3;
  // The literal is split before "ab" because a and b are hex digits and would otherwise be read as
  // part of the last escape.
  t->set_text("\xe0\xa4\xb9\xe0\xa4\xbf" "ab");  // two Devanagari code points, then ab
  // The limit counts code points, not bytes: the first two take six bytes but only two of the
  // three places, so a still fits and b is cut.
  EXPECT_EQ(t->text(), "\xe0\xa4\xb9\xe0\xa4\xbf" "a");
  std::string ended;
  t->on_end_edit.subscribe([&](const std::string& s) { ended = s; });
  t->end_edit();
  EXPECT_EQ(ended, t->text());
}

// A field being edited: what the front-end feeds it, and what its label shows.
TEST_F(ControlsTest, TextInputTakesTypingWhileEditedAndShowsItInItsLabel) {
  auto* t = go->add_component<TextInput>();
  auto* shown = engine.create("shown", go)->add_component<Label>();
  shown->rich_text = true;
  t->label = shown;
  t->placeholder = "Enter your name";
  t->character_limit = 4;
  t->set_text("");
  EXPECT_EQ(shown->text, "Enter your name");
  EXPECT_FALSE(shown->rich_text) << "typed text is never markup";
  engine.push_input(InputEvent::typed("lost"));  // nothing is edited yet
  engine.frame(0.1);
  EXPECT_EQ(t->text(), "");

  // One field at a time is the edited one, and the static editing() names it; from here on typed
  // events reach this field.
  t->begin_edit();
  EXPECT_EQ(TextInput::editing(), t);
  // The tab and the newline are dropped, so only "ab" is stored.
  engine.push_input(InputEvent::typed("a\tb\n"));
  engine.push_input(InputEvent::composing("\xe0\xa4\x95"));  // an input method's pending text
  engine.frame(0.1);
  EXPECT_EQ(t->text(), "ab");
  // Pending text is shown but not stored: the label has the text, the pending character and a
  // closing bar, while text() is still "ab".
  EXPECT_EQ(shown->text, "ab\xe0\xa4\x95|");
  engine.push_input(InputEvent::edit_key(EditKey::Backspace));  // the input method's own key
  // The Backspace went to the pending text and left "ab" alone. These two code points are now
  // stored, which makes four, the limit.
  engine.push_input(InputEvent::typed("\xe0\xa4\x95\xe0\xa4\xbf"));
  engine.frame(0.1);
  EXPECT_EQ(t->text(), "ab\xe0\xa4\x95\xe0\xa4\xbf");
  engine.push_input(InputEvent::typed("zz"));  // past the limit of four characters
  // Both z found the field full, so this takes away the last of the four stored code points and
  // leaves three.
  engine.push_input(InputEvent::edit_key(EditKey::Backspace));
  engine.frame(0.1);
  EXPECT_EQ(t->text(), "ab\xe0\xa4\x95") << "one whole code point taken away";

  std::string ended;
  t->on_end_edit.subscribe([&](const std::string& s) { ended = s; });
  engine.push_input(InputEvent::edit_key(EditKey::Enter));
  engine.frame(0.1);
  EXPECT_EQ(ended, "ab\xe0\xa4\x95");
  EXPECT_EQ(TextInput::editing(), nullptr);
  // With the edit over, the closing bar is gone from the label.
  EXPECT_EQ(shown->text, "ab\xe0\xa4\x95");
}

TEST_F(ControlsTest, TextInputEndsItsEditOnAPressElsewhereAndWhenHidden) {
  // Gives the field an area to hit: the press at 500, 500 misses it and the click at 0, 0 lands on
  // it.
  go->transform().set_size({100, 40});
  auto* t = go->add_component<TextInput>();
  int ends = 0;
  t->on_end_edit.subscribe([&](const std::string&) { ++ends; });
  t->begin_edit();
  engine.push_input(InputEvent::down({500, 500}));
  engine.push_input(InputEvent::up({500, 500}));
  engine.frame(0.1);
  EXPECT_FALSE(t->focused());
  EXPECT_EQ(ends, 1);
  engine.push_input(InputEvent::click({0, 0}));  // on the field itself
  engine.frame(0.1);
  EXPECT_TRUE(t->focused());
  // Hiding ends the edit within the call, without a frame, and the listener hears of it as of any
  // other end.
  go->set_active(false);
  EXPECT_EQ(TextInput::editing(), nullptr);
  EXPECT_EQ(ends, 2);
}

TEST_F(ControlsTest, EscapeGivesBackTheTextTheEditBeganWith) {
  auto* t = go->add_component<TextInput>();
  t->set_text("Guest");
  t->begin_edit();
  // Put in by a call instead of an event, so no frame is needed before the cancel.
  t->insert("123");
  t->cancel_edit();
  EXPECT_EQ(t->text(), "Guest");
  EXPECT_FALSE(t->focused());
}

TEST_F(ControlsTest, ButtonClickRespectsInteractableEnabledActiveAndGroups) {
  GameObject* panel = engine.create("panel");
  GameObject* b = engine.create("b", panel);
  auto* button = b->add_component<Button>();
  int clicks = 0;
  button->on_click.subscribe([&] { ++clicks; });
  // The return value tells whether the click went through. Below, each obstacle is set alone and
  // lifted before the next, so a refusal has just one possible cause; `clicks` stays at 1 because
  // refused clicks do not reach the listener.
  EXPECT_TRUE(button->click());
  button->interactable = false;
  EXPECT_FALSE(button->click());
  button->interactable = true;
  button->set_enabled(false);
  EXPECT_FALSE(button->click());
  button->set_enabled(true);
  // The group sits on the parent, so this checks that a button obeys the groups above it.
  auto* group = panel->add_component<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(button->click());
  group->interactable = true;
  panel->set_active(false);
  EXPECT_FALSE(button->click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
  auto* group = go->add_component<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> changes;
  for (const char* name : {"en", "hi", "gu"}) {
    auto* toggle = engine.create(name, go)->add_component<Toggle>();
    toggle->set_group(group);
    // `name` is captured by value because it changes with each pass; `changes` outlives the
    // toggles' use of it and is shared.
    toggle->on_value_changed.subscribe(
        [&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
    t.push_back(toggle);
  }
  t[0]->set_is_on(true);
  // Turning "gu" on makes the group turn "en" off first, hence "en-" before "gu+".
  t[2]->on_pointer_click({});
  t[2]->on_pointer_click({});  // the one on stays on
  EXPECT_EQ(group->active_toggle(), t[2]);
  EXPECT_THAT(changes, ElementsAre("en+", "en-", "gu+"));
  // With this set, the same click that was ignored above leaves the group with nothing on.
  group->allow_switch_off = true;
  t[2]->on_pointer_click({});
  EXPECT_EQ(group->active_toggle(), nullptr);
}

TEST_F(ControlsTest, GroupAlphaMultipliesDownTheTree) {
  GameObject* child = engine.create("c", go);
  go->add_component<CanvasGroup>()->alpha = 0.5f;
  child->add_component<CanvasGroup>()->alpha = 0.5f;
  // The object's own group counts as well as its parent's: 0.5 * 0.5 = 0.25. The parent is not
  // affected by the child.
  EXPECT_FLOAT_EQ(group_alpha(child), 0.25f);
  EXPECT_FLOAT_EQ(group_alpha(go), 0.5f);
}

TEST_F(ControlsTest, AnimatorAndParticlesRecordState) {
  auto* a = go->add_component<Animator>();
  a->play("Open");
  a->set_bool("isOpen", true);
  EXPECT_EQ(a->current_state(), "Open");
  EXPECT_TRUE(a->get_bool("isOpen"));
  EXPECT_FALSE(a->get_bool("unknown"));
  auto* p = go->add_component<ParticleEffect>();
  p->play();
  p->stop();
  p->play();
  EXPECT_TRUE(p->is_playing());
  // Counts the starts; the stop in between does not reset it.
  EXPECT_EQ(p->play_count(), 2u);
}

// Follows an animator: asleep between the animator's changes.
using AnimatorFollower = CountingSleeper;

TEST(AnimatorWakes, AtAPlayAndAChangedBool) {
  Engine engine;
  HeadlessDriver driver(engine);
  GameObject* panel = engine.create("panel");
  auto* animator = panel->add_component<Animator>();
  auto* follower = panel->add_component<AnimatorFollower>();
  animator->wake_on_change(follower);
  driver.frame();
  animator->set_bool("SlideIn", false);  // new, so a change
  driver.frame();
  animator->set_bool("SlideIn", false);  // no change
  driver.frame();
  animator->play("handAnim");
  driver.frame();
  // Four frames ran but only three woke the follower: its first update, the new bool and the play.
  // The repeated bool let it sleep.
  EXPECT_EQ(follower->updates, 3);
}

}  // namespace
}  // namespace zorvi::engine
