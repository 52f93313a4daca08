#pragma once
// Labels that follow the chosen language. Put one on an object with a
// Label and give it the key of its text:
//
//   auto* t = title->add_component<LocalizedText>();
//   t->key = "play";
//
// Before its first frame it applies the language's font (and, for
// LocalizedText, the size: Hindi and Gujarati are drawn 12 points larger
// than the authored size) and the text of its key; it does so again on each
// LocalizationManager::OnChangeFonts while enabled, and on the "setFonts"
// message. An empty key keeps the authored text. While the text table could
// not be read, labels keep their authored text too.

#include <array>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"

namespace zorvi::engine {
class Label;
}

namespace zorvi::game {

// What both components share: the label, the key, the listening.
class LocalizedLabel : public engine::Behaviour {
 public:
  std::string key;

  virtual void setFonts() = 0;
  void setText();

 protected:
  engine::Label* label() const;
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override { setFonts(); }

 private:
  engine::Event<>::Token token_ = 0;
  bool listening_ = false;
};

class LocalizedText : public LocalizedLabel {
 public:
  // Points added to the authored size for Hindi and Gujarati.
  static constexpr float kIndicExtraSize = 12;

  void setFonts() override;
  // The authored size, recorded before the first frame (or before the first
  // language change, if that comes earlier); the label's size until then.
  float base_font_size() const;

 protected:
  void start() override;

 private:
  void record_base();
  float base_size_ = 0;
  bool has_base_ = false;
};

// A label with fonts of its own, in the order English, Hindi, Gujarati; its
// size is never changed. An empty font id leaves the label's font as it is.
class LocalizedTextEdited : public LocalizedLabel {
 public:
  std::array<std::string, 3> customeFonts;

  void setFonts() override;
};

// A label that follows the language at the size it was made with: a
// LocalizedTextEdited with the game's three faces (the table's small notes,
// whose sizes are chosen for all three scripts).
LocalizedTextEdited* follow_language(engine::Label* label, std::string key);

}  // namespace zorvi::game
