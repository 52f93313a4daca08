/*
 * Holds the behaviour behind the user-interface components: draw order, canvas group gating, the
 * controls and rich-text parsing. Pointer events reach a control, which checks accepts_pointer(),
 * changes its state through a setter and raises an event only when the value really changed. Text
 * entry goes through one field at a time per thread, and its edits pass through set_text() and
 * refresh_label() so the label keeps up. Labels are split into runs by a scanner that keeps the
 * open tags in a small state object. Event handlers run inside the setters, so state is stored
 * before they are raised.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace zorvi::engine {

// --- draw order --------------------------------------------------------------

std::vector<GameObject*> roots_in_draw_order(const Engine& engine) {
  std::vector<GameObject*> roots;
  roots.reserve(engine.roots().size());
  for (auto& r : engine.roots()) roots.push_back(r.get());
  auto order = [](const GameObject* o) {
    const Canvas* c = o->get_component<Canvas>();
    return c ? c->sort_order : 0;
  };
  // The sort must be stable: roots of equal order, including those without a Canvas, which count
  // as 0, keep the engine's root order.
  std::stable_sort(roots.begin(), roots.end(),
                   [&](const GameObject* a, const GameObject* b) { return order(a) < order(b); });
  return roots;
}

namespace {
void collect(GameObject* o, std::vector<GameObject*>& out) {
  // Returning here drops the whole subtree, so children of an inactive or destroyed object are
  // never visited. A parent goes in before its children, which puts them on top of it.
  if (!o->active_in_hierarchy() || o->is_destroyed()) return;
  out.push_back(o);
  for (auto& ch : o->children()) collect(ch.get(), out);
}
}  // namespace

void collect_draw_order(const Engine& engine, std::vector<GameObject*>& out) {
  out.clear();
  for (GameObject* r : roots_in_draw_order(engine)) collect(r, out);
}

// --- canvas groups -----------------------------------------------------------

float group_alpha(const GameObject* obj) {
  // Groups multiply along the chain: 0.5 on the object and 0.5 on its parent give 0.25. With no
  // group at all the result is 1.
  float a = 1;
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* g = o->get_component<CanvasGroup>()) a *= g->alpha;
  return a;
}

bool group_interactable(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* g = o->get_component<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

bool group_blocks_raycasts(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* g = o->get_component<CanvasGroup>(); g && !g->blocks_raycasts) return false;
  return true;
}

// --- controls ----------------------------------------------------------------

bool PointerHandler::accepts_pointer() const { return is_active_and_enabled(); }

bool Selectable::accepts_pointer() const {
  return interactable && is_active_and_enabled() && group_interactable(game_object());
}

bool Button::click() {
  if (!accepts_pointer()) return false;
  on_click.raise();
  return true;
}

void Toggle::set_is_on(bool on, bool notify) {
  // Stops repeated notifications, and lets a handler set the value already held without starting
  // another round.
  if (on == is_on_) return;
  is_on_ = on;
  // Only turning on touches the group; the calls for the others pass false and so go no deeper.
  // The loop walks a copy of the list because a handler may call set_group() and change the
  // original. The others' handlers run before this toggle's own.
  if (on)
    if (ToggleGroup* g = group_.get())
      for (auto& ref : std::vector<ObjectRef<Toggle>>(g->toggles_))
        if (Toggle* other = ref.get(); other && other != this) other->set_is_on(false, notify);
  if (notify) on_value_changed.raise(on);
}

void Toggle::on_pointer_click(const PointerEvent&) {
  if (!accepts_pointer()) return;
  ToggleGroup* g = group_.get();
  // Guards clicks only; set_is_on(false) from code can still leave the group with none on.
  if (is_on_ && g && !g->allow_switch_off) return;
  set_is_on(!is_on_);
}

void Toggle::set_group(ToggleGroup* g) {
  // Leaving the old group first means joining the same group again moves the toggle to the end of
  // the list instead of listing it twice. Dead references are dropped on the way.
  if (ToggleGroup* old = group_.get())
    std::erase_if(old->toggles_, [this](const ObjectRef<Toggle>& r) { return r.get() == this || !r; });
  group_ = g;
  if (!g) return;
  std::erase_if(g->toggles_, [](const ObjectRef<Toggle>& r) { return !r; });
  g->toggles_.push_back(this);
  if (is_on_)
    for (auto& ref : g->toggles_)
      if (Toggle* other = ref.get(); other && other != this && other->is_on()) {
        // The newcomer gives way, with its handlers notified. They may change the list being
        // walked, so the loop must end right after this call.
        set_is_on(false);  // the group already has one on
        break;
      }
}

Toggle* ToggleGroup::active_toggle() const {
  for (auto& ref : toggles_)
    if (Toggle* t = ref.get(); t && t->is_on()) return t;
  return nullptr;
}

void Slider::set_value(float v, bool notify) {
  v = std::clamp(v, min_, max_);
  if (whole_) v = std::round(v);
  // Compared after clamping and rounding, so a drag from 3.2 to 3.4 with whole numbers stays at 3
  // and notifies nobody.
  if (v == value_) return;
  value_ = v;
  if (notify) on_value_changed.raise(v);
}

void Slider::set_range(float min, float max) {
  // std::clamp in set_value() needs min <= max, so reversed bounds are swapped.
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  // Fits the current value to the new bounds; handlers hear of it if it moves.
  set_value(value_);
}

void Slider::set_whole_numbers(bool on) {
  whole_ = on;
  set_value(value_);
}

void Slider::set_from_point(Vec2 world) {
  if (!accepts_pointer()) return;
  const Transform& t = transform();
  float w = t.size().x;
  if (w <= 0) return;
  Vec3 local = t.inverse_transform_point({world.x, world.y, 0});
  // Local x is measured from the pivot, so the pivot's offset is added to count from the left
  // edge. With width 200, pivot 0.5 and local x 50 this is (50 + 100) / 200 = 0.75, or 7.5 in a
  // range of 0 to 10. Points beyond the ends are clamped on the next line.
  float f = (local.x + t.pivot().x * w) / w;
  set_value(min_ + std::clamp(f, 0.0f, 1.0f) * (max_ - min_));
}

namespace {
// Length of the longest prefix of `s` with at most `limit` UTF-8 characters.
std::size_t utf8_prefix(const std::string& s, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    // Bytes of the form 10xxxxxx continue a character; any other byte starts one. Returning at the
    // start of the first character over the limit never cuts one in half.
    if ((c & 0xC0) != 0x80) {
      if (chars == limit) return i;
      ++chars;
    }
  }
  return s.size();
}

// The code point at `i` and its length in bytes; length 0 for bytes that are
// not valid UTF-8 there (overlong forms and surrogates included).
std::pair<char32_t, std::size_t> decode_at(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
  // in this place matches nothing and gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return {0, 0};
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return {0, 0};
    // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 + 0x29 =
    // 0xE9.
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // Smallest code point that needs n bytes, indexed by n. A smaller result is an overlong form:
  // 0xC0 0x80 decodes to 0, below 0x80, and is refused.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {cp, n};
}

bool is_control(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

thread_local ObjectRef<TextInput> g_editing;
}  // namespace

std::string without_control_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto [cp, n] = decode_at(text, i);
    if (n == 0) {
      // Skips a single byte, so a valid character right after a broken one is still found.
      ++i;
      continue;
    }
    if (!is_control(cp)) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

void TextInput::set_text(std::string t, bool notify) {
  if (character_limit > 0) t.resize(utf8_prefix(t, character_limit));
  if (t == text_) {
    // The label can be out of date even when the text is not: insert() at the character limit has
    // just cleared the composition, which must vanish from view.
    refresh_label();
    return;
  }
  text_ = std::move(t);
  refresh_label();
  if (notify) on_value_changed.raise(text_);
}

TextInput* TextInput::editing() {
  TextInput* t = g_editing.get();
  return t && t->focused_ ? t : nullptr;
}

void TextInput::begin_edit() {
  if (focused_) return;
  // The other field must finish before g_editing is set below, since its end_edit() clears that
  // slot and runs its handlers.
  if (TextInput* other = editing(); other && other != this) other->end_edit();
  focused_ = true;
  before_edit_ = text_;
  composition_.clear();
  g_editing = this;
  refresh_label();
}

void TextInput::end_edit() {
  // What the input method still holds is shown, so it is taken: an input
  // method commits it only after the Enter it lets through, or on the press
  // elsewhere, when the edit has ended already.
  if (focused_ && !composition_.empty()) insert(std::string(composition_));
  // The state is cleared before on_end_edit is raised, so handlers see a field no longer being
  // edited and may begin another edit.
  focused_ = false;
  composition_.clear();
  if (g_editing.get() == this) g_editing.reset();
  refresh_label();
  on_end_edit.raise(text_);
}

void TextInput::cancel_edit() {
  // Must come first, or end_edit() would take the composition in as typed text.
  composition_.clear();
  set_text(before_edit_);
  end_edit();
}

void TextInput::on_disable() {
  // Without the test, disabling an idle field would raise on_end_edit.
  if (focused_) end_edit();
}

void TextInput::insert(std::string_view typed) {
  // Cleared before `typed` is read, so a caller passing the composition itself must hand over a
  // copy, as end_edit() does.
  composition_.clear();
  std::string clean = without_control_characters(typed);
  if (clean.empty()) {
    refresh_label();
    return;
  }
  set_text(text_ + clean);
}

void TextInput::erase_back() {
  if (!composition_.empty()) return;  // the input method edits its own text
  // Steps back over continuation bytes, then over the lead byte. For "a" followed by a two-byte
  // character, i goes from 3 to 2 to 1, leaving "a". Empty text stays at 0.
  std::size_t i = text_.size();
  while (i > 0 && (static_cast<unsigned char>(text_[i - 1]) & 0xC0) == 0x80) --i;
  if (i > 0) --i;
  set_text(text_.substr(0, i));
}

void TextInput::set_composition(std::string_view composing) {
  std::string clean = without_control_characters(composing);
  if (clean == composition_) return;
  composition_ = std::move(clean);
  refresh_label();
}

void TextInput::refresh_label() {
  Label* l = label.get();
  if (!l) return;
  l->rich_text = false;
  if (focused_) l->text = text_ + composition_ + kCaret;
  else l->text = text_.empty() ? placeholder : text_;
}

void Animator::play(std::string state) {
  state_ = std::move(state);
  // Counts every call, so playing the same state again can still be noticed.
  ++plays_;
}

void Animator::set_bool(const std::string& name, bool v) {
  for (auto& [n, b] : bools_)
    if (n == name) {
      b = v;
      return;
    }
  bools_.emplace_back(name, v);
}

bool Animator::get_bool(const std::string& name) const {
  for (auto& [n, b] : bools_)
    if (n == name) return b;
  // A name never set reads as false.
  return false;
}

// --- rich text ---------------------------------------------------------------

namespace {

std::optional<Color> parse_hex_color(std::string_view v) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  float ch[4] = {1, 1, 1, 1};
  // Each pass reads two digits into one channel. "#FF8000" gives 1, 128 / 255 and 0; alpha keeps
  // its initial 1 unless a fourth pair is present.
  for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
    int n = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      char c = v[j];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return std::nullopt;
      n = n * 16 + d;
    }
    ch[k] = static_cast<float>(n) / 255.0f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The tags open at the current point of the scan. The last style and colour win, and closing one
// brings back the one around it. Bold and italic are counts, so nested <b> tags need as many
// closings.
struct RichState {
  std::vector<std::string> styles;
  std::vector<Color> colors;
  int bold = 0, italic = 0;
  TextRun look() const {
    TextRun r;
    if (!styles.empty()) r.style = styles.back();
    r.bold = bold > 0;
    r.italic = italic > 0;
    if (!colors.empty()) r.color = colors.back();
    return r;
  }
};

// Applies a tag body (between < and >); false if it is not one of ours.
bool apply_tag(std::string_view tag, RichState& st) {
  auto eq = tag.find('=');
  std::string_view key = tag.substr(0, eq);
  std::string_view value = eq == std::string_view::npos ? "" : unquote(tag.substr(eq + 1));
  // The comma expressions change the state and yield true. A closing tag with nothing open changes
  // nothing and yields false, so it ends up as literal text.
  if (tag == "b") return ++st.bold, true;
  if (tag == "i") return ++st.italic, true;
  if (tag == "/b") return st.bold > 0 && (--st.bold, true);
  if (tag == "/i") return st.italic > 0 && (--st.italic, true);
  if (tag == "/style") return !st.styles.empty() && (st.styles.pop_back(), true);
  if (tag == "/color") return !st.colors.empty() && (st.colors.pop_back(), true);
  if (key == "style" && !value.empty()) return st.styles.emplace_back(value), true;
  if (key == "color") {
    auto c = parse_hex_color(value);
    if (!c) return false;
    st.colors.push_back(*c);
    return true;
  }
  return false;
}

// Text with the same look as the last run is joined to it, so "a<b></b>c" makes one run, "ac", and
// a literal "<" does not split its surroundings.
void push_text(std::vector<TextRun>& runs, const RichState& st, std::string_view text) {
  if (text.empty()) return;
  TextRun look = st.look();
  if (!runs.empty()) {
    TextRun& last = runs.back();
    if (last.style == look.style && last.bold == look.bold && last.italic == look.italic &&
        last.color == look.color) {
      last.text += text;
      return;
    }
  }
  look.text = std::string(text);
  runs.push_back(std::move(look));
}

}  // namespace

std::vector<TextRun> parse_rich_text(std::string_view text) {
  std::vector<TextRun> runs;
  RichState st;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      push_text(runs, st, text.substr(i));
      break;
    }
    push_text(runs, st, text.substr(i, open - i));
    std::size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) {
      push_text(runs, st, text.substr(open));
      break;
    }
    std::string_view tag = text.substr(open + 1, close - open - 1);
    if (apply_tag(tag, st))
      i = close + 1;
    else {
      // Only the "<" is taken as text and the scan resumes just behind it, so a real tag further
      // on still counts. In "1 < 2 <b>x" the first try reads " 2 <b" and fails; the second finds
      // <b> and makes x bold.
      push_text(runs, st, "<");
      i = open + 1;
    }
  }
  return runs;
}

std::vector<TextRun> Label::runs() const {
  if (rich_text) return parse_rich_text(text);
  if (text.empty()) return {};
  TextRun r;
  r.text = text;
  return {r};
}

// Built from runs(), so with rich_text off anything that looks like a tag stays in the result.
std::string Label::plain_text() const {
  std::string out;
  for (auto& r : runs()) out += r.text;
  return out;
}

Label* first_label(GameObject* obj) {
  if (!obj) return nullptr;
  return obj->get_component_in_children<Label>(true);
}

}  // namespace zorvi::engine
