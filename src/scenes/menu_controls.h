#pragma once
// The main menu's small pieces: labels that carry a text-table key, toggles
// and a slider that show their state, and the balance label that follows
// the wallet. Positions are canvas units relative to the parent, as in
// menu_widgets.h.

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "text/localization_manager.h"

namespace zorvi::game::menu {

// A label whose text is the key's in the chosen language (LocalizedText:
// the language's face, 12 points more for Hindi and Gujarati). The
// authored text, shown only while the text table cannot be read, is the
// English one.
engine::Label* keyed(engine::GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                     const char* key, float font_size, engine::Color colour = engine::Color::white(),
                     engine::TextAlign align = engine::TextAlign::Center);

// A label that always reads the key's text in `language`, in that
// language's face (the language buttons, the rules pages).
engine::Label* keyed_in(engine::GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                        const char* key, Enums::Language language, float font_size,
                        engine::Color colour = engine::Color::white(),
                        engine::TextAlign align = engine::TextAlign::Center);

// The key's text in `language` from the table, or the built-in English one
// while the table cannot be used.
std::string authored(const char* key, Enums::Language language);

// What keeps a keyed_in label in its language.
class InLanguage : public engine::Behaviour {
 public:
  std::string key;
  Enums::Language language = Enums::Language::English;
  void apply();

 protected:
  void start() override;
};

// A button with a keyed caption.
engine::Button* keyed_button(engine::GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                             std::string picture, const char* key, float font_size = 40);

// A box with a tick that shows whether the toggle is on, and a keyed
// caption to its right (none for a null key).
engine::Toggle* toggle(engine::GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size,
                       const char* key, float font_size = 36);

// Shows a toggle's state: the "mark" child is shown while it is on, and
// the box is tinted.
// Shows a control's state: at the start, and again in any frame the state
// differs from what is shown (idle while it is the same).
class ControlLook : public engine::Behaviour {
 public:
  virtual void show() = 0;

 protected:
  void start() override;
  void update() override;
};

class ToggleLook : public ControlLook {
 public:
  engine::ObjectRef<engine::Toggle> toggle;
  engine::ObjectRef<engine::GameObject> mark;
  engine::ObjectRef<engine::Image> box;
  void show() override;

 protected:
  bool idle() const override;

 private:
  bool shown_ = false;
  bool valid_ = false;
};

// A horizontal slider: a track, its filled part and a handle.
engine::Slider* slider(engine::GameObject* parent, std::string name, engine::Vec2 centre, engine::Vec2 size);

class SliderLook : public ControlLook {
 public:
  engine::ObjectRef<engine::Slider> slider;
  engine::ObjectRef<engine::GameObject> fill;
  engine::ObjectRef<engine::GameObject> handle;
  void show() override;

 protected:
  bool idle() const override;

 private:
  float shown_ = -1;
};

// Shows the balance, kept up to date from Wallet::on_changed while enabled.
class BalanceLabel : public engine::Behaviour {
 public:
  void refresh();

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  std::uint64_t token_ = 0;
  bool listening_ = false;
};

// Thousands separated with commas: 1,500,000.
std::string grouped(std::int64_t n);

}  // namespace zorvi::game::menu
