#pragma once
// The settings panel of the main menu: the sound toggle, the notifications
// toggle beside it, the level of the computer players and the three language
// buttons. A language button stores the language, tells every keyed label,
// lets the scene controller pass it on to what outlives scenes and reloads
// the main menu, whose labels then start afresh in the new language.
//
//   settings->setFonts(2);   // Hindi
//
// The level is stored as a string under "BotLevel": "Normal" (the default)
// or "Expert"; anything else reads as "Normal". The computer players read it
// with stored_bot_level().

#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/ui.h"
#include "profile/table_pace.h"

namespace zorvi::game {

inline constexpr const char* kBotLevelKey = "BotLevel";
inline constexpr const char* kBotLevelNormal = "Normal";
inline constexpr const char* kBotLevelExpert = "Expert";

// "Normal" or "Expert", whatever is stored.
std::string stored_bot_level();
void store_bot_level(std::string_view level);

// The language a settings button number stands for: 2 Hindi, 3 Gujarati,
// English for 1 and anything else.
const char* language_for_button(int i);

class Settings : public engine::Behaviour {
 public:
  std::string SlideIn = "slideIn";
  engine::ObjectRef<engine::Animator> animator;
  engine::ObjectRef<engine::Toggle> audioToggle;
  // English, Hindi, Gujarati, in that order.
  std::array<engine::ObjectRef<engine::Button>, 3> languageBtn;
  engine::ObjectRef<engine::Toggle> notificationToggle;
  engine::ObjectRef<engine::Toggle> normalLevel, expertLevel;
  std::array<engine::ObjectRef<engine::Toggle>, 3> paceToggles;  // Normal, Fast, Instant
  // What the panel shows; hidden while the panel is closed and out of
  // sight, so that nothing of it is drawn then.
  engine::ObjectRef<engine::GameObject> content;

  void setupAudio();
  void toggleAudio();
  void setupNotification();
  void toggleNotification();
  void setupLevel();
  void setupPace();
  void choosePace(TablePace pace);
  void chooseLevel(bool expert);
  void setLangButtons();
  void setFonts(int i);
  void TogglePanel(bool state);

 protected:
  void start() override;
  void update() override;
  bool idle() const override;

 private:
  bool content_wanted() const;
};

}  // namespace zorvi::game
