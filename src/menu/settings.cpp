/*
 * Fills the panel's controls from the stored preferences and writes back what the player picks.
 * start() sets them all up once. A later change of sound, notifications, level or pace is stored
 * first, and then the matching setup method reads the store again, so the controls show what is
 * stored. Separately, update() keeps the content hidden once a closing panel has slid away.
 */
#include "menu/settings.h"

#include "menu/language_panel.h"
#include "menu/scene_controller.h"
#include "menu/ui_clips.h"
#include "profile/user_prefs.h"
#include "text/localization_manager.h"
#include "text/sound_manager.h"

namespace zorvi::game {

std::string stored_bot_level() {
  return UserPrefs::store().get_string(kBotLevelKey) == kBotLevelExpert ? kBotLevelExpert : kBotLevelNormal;
}

void store_bot_level(std::string_view level) {
  UserPrefs::store().set_string(kBotLevelKey, level == kBotLevelExpert ? kBotLevelExpert : kBotLevelNormal);
}

const char* language_for_button(int i) {
  switch (i) {
    case 3: return "Gujarati";
    case 2: return "Hindi";
    default: return "English";
  }
}

void Settings::start() {
  setupAudio();
  setLangButtons();
  setupNotification();
  setupLevel();
  setupPace();
}

// Any nonzero stored value counts as on and is written back as 1, so a stored 5 becomes 1. With no
// sound manager or toggle present, the rest is still applied.
void Settings::setupAudio() {
  const std::int32_t s = UserPrefs::Sound();
  UserPrefs::set_Sound(s != 0 ? 1 : 0);
  SoundManager::soundStatus = s != 0;
  if (SoundManager::instance) SoundManager::instance->showIcon();
  if (engine::Toggle* t = audioToggle.get()) t->set_is_on(s != 0, false);
}

void Settings::toggleAudio() {
  if (engine::Toggle* t = audioToggle.get()) UserPrefs::set_Sound(t->is_on() ? 1 : 0);
  setupAudio();
}

void Settings::setupNotification() {
  const std::int32_t n = UserPrefs::Notification();
  if (engine::Toggle* t = notificationToggle.get()) t->set_is_on(n != 0, false);
}

void Settings::toggleNotification() {
  if (engine::Toggle* t = notificationToggle.get()) UserPrefs::set_Notification(t->is_on() ? 1 : 0);
  setupNotification();
}

void Settings::setupLevel() {
  const bool expert = stored_bot_level() == kBotLevelExpert;
  if (engine::Toggle* t = normalLevel.get()) t->set_is_on(!expert, false);
  if (engine::Toggle* t = expertLevel.get()) t->set_is_on(expert, false);
}

void Settings::setupPace() {
  // The stored pace serves as an index, so the values of TablePace must follow the order of
  // paceToggles.
  const auto pace = static_cast<std::size_t>(TablePaceSetting::stored());
  for (std::size_t i = 0; i < paceToggles.size(); ++i)
    if (engine::Toggle* t = paceToggles[i].get()) t->set_is_on(i == pace, false);
}

void Settings::choosePace(TablePace pace) {
  TablePaceSetting::store(pace);
  setupPace();
}

void Settings::chooseLevel(bool expert) {
  store_bot_level(expert ? kBotLevelExpert : kBotLevelNormal);
  setupLevel();
}

void Settings::setLangButtons() {
  const std::string lang = UserPrefs::Language();
  static constexpr const char* kNames[3] = {"English", "Hindi", "Gujarati"};
  const bool known = lang == kNames[0] || lang == kNames[1] || lang == kNames[2];
  for (std::size_t i = 0; i < languageBtn.size(); ++i)
    if (engine::Button* b = languageBtn[i].get()) {
      // A stored "Hindi" disables only the button at index 1; an empty or unknown name leaves all
      // three clickable.
      b->interactable = !known || lang != kNames[i];
      // The chosen one is drawn dimmed.
      if (auto* img = b->game_object()->get_component<engine::Image>())
        img->tint = b->interactable ? engine::Color::white() : engine::Color{0.55f, 0.55f, 0.6f, 1};
    }
}

void Settings::setFonts(int i) {
  choose_language(i);
  setLangButtons();
}

void Settings::TogglePanel(bool state) {
  if (engine::Animator* a = animator.get()) a->set_bool(SlideIn, state);
  // The content must be there from the first moment of the slide in. Closing does not hide it
  // here: update() does that when the slide has ended.
  if (state)
    if (engine::GameObject* c = content.get()) c->set_active(true);
}

// Open, or still sliding out.
bool Settings::content_wanted() const {
  // The bool drops as soon as closing begins, while openness reaches 0 only at the end of the
  // slide.
  const engine::Animator* a = animator.get();
  if (a && a->get_bool(SlideIn)) return true;
  const auto* slide = game_object()->get_component<SlideClip>();
  return slide && slide->openness() > 0;
}

void Settings::update() {
  engine::GameObject* c = content.get();
  if (c && c->active_self() != content_wanted()) c->set_active(content_wanted());
}

// Has to mirror the test in update(): idle means that update() would change nothing.
bool Settings::idle() const {
  const engine::GameObject* c = content.get();
  return !c || c->active_self() == content_wanted();
}

}  // namespace zorvi::game
