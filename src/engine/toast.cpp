/*
 * Shows a message on a panel that fades in, holds and fades out in unscaled time, so the game's
 * time scale does not affect it. Toast::show finds or creates the root object that carries the
 * component and hands it the text. show_text sizes the panel and sets the start time, from which
 * update works out the opacity until the panel is hidden. build must come first, as it creates the
 * panel, group and label they use.
 */
#include "engine/toast.h"

#include <algorithm>

namespace zorvi::engine {
namespace {

// Time steps add up to a little less than the moment they aim at.
constexpr double kEpsilon = 1e-6;
// The game's dark panel (rounded, gold-edged), drawn at the toast's size.
constexpr const char* kPanelPicture = "ui/panel";

// Decodes the code point at s[i] and advances i; 0 for a bad byte.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length. A stray continuation byte or a sequence cut off by
  // the end of the text yields 0 and advances one byte, so callers' loops still progress.
  const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0;
  }
  // Bytes E0 A4 95 keep 0, 0x24 and 0x15, which join to 0x915.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<std::size_t>(len);
  return cp;
}

bool devanagari_or_gujarati(char32_t cp) { return (cp >= 0x900 && cp <= 0x97F) || (cp >= 0xA80 && cp <= 0xAFF); }

// Vowel signs, viramas and other marks that join the letter before them.
bool joining_mark(char32_t cp) {
  // For example 0xABE becomes 0x93E, inside the vowel sign range below.
  char32_t o = cp >= 0xA80 ? cp - 0x180 : cp;  // Gujarati mirrors Devanagari's layout
  return devanagari_or_gujarati(cp) &&
         ((o >= 0x900 && o <= 0x903) || (o >= 0x93A && o <= 0x94F) || (o >= 0x951 && o <= 0x957) ||
          (o >= 0x962 && o <= 0x963));
}

bool has_indic(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (devanagari_or_gujarati(next_code_point(text, i))) return true;
  return false;
}

}  // namespace

float Toast::alpha_at(double elapsed) {
  if (elapsed < 0 || elapsed >= kDuration - kEpsilon) return 0;
  if (elapsed < kFadeIn) return static_cast<float>(elapsed / kFadeIn);
  if (elapsed <= kFadeIn + kShown) return 1;
  return static_cast<float>((kDuration - elapsed) / kFadeOut);
}

float Toast::panel_width(std::string_view text, float font_size) {
  int letters = 0;
  for (std::size_t i = 0; i < text.size();)
    if (!joining_mark(next_code_point(text, i))) ++letters;
  // Ten letters at size 40 give 224 + 80 = 304, above the minimum of 240. std::clamp needs the
  // minimum not to exceed 1760, so font_size must stay below about 293.
  return std::clamp(letters * font_size * 0.56f + 2 * font_size, 6 * font_size, 1760.0f);
}

Toast* Toast::find(const Engine& engine) {
  for (const auto& root : engine.roots())
    if (!root->is_destroyed() && root->name() == kRootName)
      if (Toast* t = root->get_component<Toast>()) return t;
  return nullptr;
}

Toast* Toast::of(Engine& engine) {
  if (Toast* t = find(engine)) return t;
  GameObject* root = engine.create(kRootName);
  // A scene load destroys the roots without this flag; with it a toast stays up across the change.
  root->set_dont_destroy_on_load(true);
  root->add_component<Canvas>()->sort_order = kSortOrder;
  Toast* t = root->add_component<Toast>();
  t->build();
  return t;
}

Toast* Toast::show(std::string text) {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  Toast* t = of(*e);
  t->show_text(std::move(text));
  return t;
}

void Toast::build() {
  panel_ = engine().create("toast", game_object());
  panel_->transform().set_local_position({0, kCentreY, 0});
  group_ = panel_->add_component<CanvasGroup>();
  group_->interactable = false;
  group_->blocks_raycasts = false;  // clicks go through to what is under it
  group_->alpha = 0;
  auto* image = panel_->add_component<Image>();
  image->picture = kPanelPicture;
  image->raycast_target = false;
  GameObject* text = engine().create("text", panel_);
  label_ = text->add_component<Label>();
  label_->font.clear();
  label_->rich_text = false;  // the text is shown as it stands
  label_->color = Color::white();
  label_->align = TextAlign::Center;
  panel_->set_active(false);
}

const std::string& Toast::text() const { return label_->text; }

float Toast::alpha() const { return showing_ ? group_->alpha : 0; }

void Toast::show_text(std::string text) {
  if (text.empty() || !panel_) return;
  const double now = engine().time().unscaled_time;
  // Text arriving during the fade-in keeps the start time, so the fade carries on. Later text
  // moves the start back to just after the fade-in, giving full opacity and a whole new hold. A
  // hidden toast starts from zero.
  if (!showing_ || now - started_ >= kFadeIn) started_ = showing_ ? now - kFadeIn : now;
  const float size = has_indic(text) ? kIndicFontSize : kFontSize;
  const float width = panel_width(text, size);
  panel_->transform().set_size({width, size * 2.3f});
  label_->game_object()->transform().set_size({width - size, size * 1.6f});
  label_->font_size = size;
  label_->text = std::move(text);
  showing_ = true;
  panel_->set_active(true);
  group_->alpha = alpha_at(now - started_);
}

void Toast::update() {
  if (!showing_) return;
  const double elapsed = engine().time().unscaled_time - started_;
  // The same tolerance as in alpha_at, so the panel is hidden at the moment its opacity reaches 0.
  if (elapsed >= kDuration - kEpsilon) {
    showing_ = false;
    group_->alpha = 0;
    panel_->set_active(false);
    return;
  }
  group_->alpha = alpha_at(elapsed);
}

}  // namespace zorvi::engine
