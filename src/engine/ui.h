// State of the user-interface components. The front-end draws them; tests and
// managers read and set them. Nothing here draws.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace zorvi::engine {

// What a pointer handler is told. Positions are canvas units, y up.
struct PointerEvent {
  Vec2 position;
  Vec2 press_position;
  Vec2 delta;  // since the previous pointer event of this press
  int pointer_id = 0;
};

// A behaviour that receives pointer events when its object is the topmost
// raycast target under the pointer (or the nearest handler above it).
class PointerHandler : public Behaviour {
 public:
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_pointer_click(const PointerEvent&) {}
  virtual void on_begin_drag(const PointerEvent&) {}
  virtual void on_drag(const PointerEvent&) {}
  virtual void on_end_drag(const PointerEvent&) {}
  // Whether it takes pointer events now (buttons: interactable).
  virtual bool accepts_pointer() const;
};

// On a root: draws that tree (and hit-tests it) above roots with a lower
// sort order; roots of equal order keep their own order.
class Canvas : public Component {
 public:
  int sort_order = 0;
};

// Roots in draw order (by Canvas sort order, then root order).
std::vector<GameObject*> roots_in_draw_order(const Engine& engine);
// Every active, live object in draw order (first drawn first); `out` is
// cleared first so a front-end can reuse it each frame.
void collect_draw_order(const Engine& engine, std::vector<GameObject*>& out);

// Fades and gates a whole subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
};

// Product of the alphas of the canvas groups on the object and its ancestors.
float group_alpha(const GameObject* obj);
// False when a canvas group on the object or an ancestor is not interactable.
bool group_interactable(const GameObject* obj);
// False when a canvas group on the object or an ancestor does not block raycasts.
bool group_blocks_raycasts(const GameObject* obj);

class Image : public Component {
 public:
  std::string picture;  // id of the picture; empty draws nothing
  Color tint = Color::white();
  bool visible = true;
  bool raycast_target = true;  // takes (and so blocks) clicks
  float fill_amount = 1;       // 0..1 for filling images
  bool preserve_aspect = false;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One run of label text with the look the rich-text tags gave it.
struct TextRun {
  std::string text;
  std::string style;  // named style, "" for none
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
};

// Splits rich text into runs. Understood tags: <style=NAME> (or "NAME")
// ... </style>, <b>, <i>, <color=#RRGGBB[AA]> ... </color>; anything else,
// including a malformed tag, stays as literal text.
std::vector<TextRun> parse_rich_text(std::string_view text);

class Label : public Component {
 public:
  std::string text;
  std::string font;  // font id
  float font_size = 32;
  Color color = Color::white();
  TextAlign align = TextAlign::Center;
  bool rich_text = true;
  bool raycast_target = false;
  bool visible = true;

  // Runs to draw: parsed when rich_text is on, else the text as one run.
  std::vector<TextRun> runs() const;
  // The text without any tags.
  std::string plain_text() const;
};

// Base of the controls that can be clicked.
class Selectable : public PointerHandler {
 public:
  bool interactable = true;
  bool accepts_pointer() const override;
};

class Button : public Selectable {
 public:
  Event<> on_click;
  // Runs the click handlers if the button accepts clicks now; returns whether it did.
  bool click();
  void on_pointer_click(const PointerEvent&) override { click(); }
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Event<bool> on_value_changed;
  bool is_on() const { return is_on_; }
  // Sets the state; handlers run when it changes and `notify` is true. In a
  // group, turning one on turns the others off (they notify too).
  void set_is_on(bool on, bool notify = true);
  void on_pointer_click(const PointerEvent&) override;
  void set_group(ToggleGroup* g);
  ToggleGroup* group() const { return group_.get(); }

 private:
  bool is_on_ = false;
  ObjectRef<ToggleGroup> group_;
};

// At most one toggle of the group is on; with allow_switch_off false a click
// on the toggle that is on leaves it on.
class ToggleGroup : public Component {
 public:
  bool allow_switch_off = false;
  const std::vector<ObjectRef<Toggle>>& toggles() const { return toggles_; }
  Toggle* active_toggle() const;

 private:
  friend class Toggle;
  std::vector<ObjectRef<Toggle>> toggles_;
};

class Slider : public Selectable {
 public:
  Event<float> on_value_changed;
  float value() const { return value_; }
  float min_value() const { return min_; }
  float max_value() const { return max_; }
  // Value is clamped into the range (and rounded with whole numbers).
  void set_value(float v, bool notify = true);
  void set_range(float min, float max);
  void set_whole_numbers(bool on);
  // Dragging across the object's width sets the value.
  void on_pointer_down(const PointerEvent& e) override { set_from_point(e.position); }
  void on_drag(const PointerEvent& e) override { set_from_point(e.position); }

 private:
  void set_from_point(Vec2 world);
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_ = false;
};

// A one-line text field. The front-end feeds it while it is being edited
// (the desktop's text input, with its input method, is on exactly then):
// committed text through insert(), the input method's text not yet
// committed through set_composition(), Backspace through erase_back(),
// Enter through end_edit() and Escape through cancel_edit().
//
// When `label` is set the field keeps it showing what is typed: the text,
// then the composition, then a caret while editing; `placeholder` while it is
// empty and not being edited. The label is made plain (no markup), so a
// name like "<b>" stays as typed.
class TextInput : public Selectable {
 public:
  Event<const std::string&> on_value_changed;
  Event<const std::string&> on_end_edit;
  std::size_t character_limit = 0;  // 0: none
  ObjectRef<Label> label;
  std::string placeholder;
  static constexpr const char* kCaret = "|";

  const std::string& text() const { return text_; }
  // Cuts to the limit (whole UTF-8 characters) and notifies on change.
  void set_text(std::string t, bool notify = true);
  // Starts editing: this field takes the typing (the one edited before, if
  // any, ends its edit first).
  void begin_edit();
  // Ends editing (the front-end calls this on Enter or focus loss), taking
  // in the composition still shown.
  void end_edit();
  // Ends editing with the text it had when the edit began (the composition
  // is dropped).
  void cancel_edit();
  bool focused() const { return focused_; }
  void on_pointer_click(const PointerEvent&) override { begin_edit(); }

  // Typed text, added at the end: what is not valid UTF-8 and control
  // characters (line breaks, tabs, escapes) are dropped; cut at the limit.
  void insert(std::string_view typed);
  // Takes the last character away.
  void erase_back();
  // The input method's text not yet committed (cleaned as insert() does).
  void set_composition(std::string_view composing);
  const std::string& composition() const { return composition_; }

  // The field being edited on this thread, or nullptr.
  static TextInput* editing();

 protected:
  void on_disable() override;

 private:
  void refresh_label();
  std::string text_;
  std::string composition_;
  std::string before_edit_;
  bool focused_ = false;
};

// `text` with what is not valid UTF-8 and control characters (C0, DEL, C1,
// the line and paragraph separators) taken out.
std::string without_control_characters(std::string_view text);
// The number of UTF-8 characters (code points) of valid UTF-8 text.
std::size_t utf8_length(std::string_view text);

// Named states and bool parameters of an animation controller; the front-end
// or an animation behaviour reads them.
class Animator : public Behaviour {
 public:
  void play(std::string state);
  const std::string& current_state() const { return state_; }
  std::uint64_t play_count() const { return plays_; }
  void set_bool(const std::string& name, bool v);
  bool get_bool(const std::string& name) const;
  float speed = 1;

 private:
  std::string state_;
  std::uint64_t plays_ = 0;
  std::vector<std::pair<std::string, bool>> bools_;
};

class ParticleEffect : public Component {
 public:
  void play() {
    playing_ = true;
    ++plays_;
  }
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }
  std::uint64_t play_count() const { return plays_; }

 private:
  bool playing_ = false;
  std::uint64_t plays_ = 0;
};

// The first label on the object or among its descendants (inactive ones
// included); nullptr when there is none.
Label* first_label(GameObject* obj);

}  // namespace zorvi::engine
