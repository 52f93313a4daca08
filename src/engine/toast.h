// Short notices: a line of text on a dark panel at the bottom centre of the
// screen, over every scene and kept through scene changes, that fades in,
// stays and fades out on real time (so a paused table still shows it).
//
//   engine::Toast::show("Click Again To Exit Within 3 seconds");
//
// One toast shows at a time. A new one replaces the one showing: its text
// changes at once and it stays its full time from then on (fading in only
// when the old one had not finished fading in), so a notice that answers the
// player's latest action is never kept waiting behind an older one.
//
// The toast is ordinary scene objects, drawn like any other: the root
// "ToastCanvas" (a Canvas sorted above everything, kept on load) carries the
// Toast; under it "toast" has the CanvasGroup whose alpha fades and the
// panel Image, and "toast/text" the Label. Its label has no font of its own:
// the front-end draws it in the face of the text's script. The panel is the
// game's "ui/panel" picture.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace zorvi::engine {

class Toast : public Behaviour {
 public:
  // Real seconds.
  static constexpr double kFadeIn = 0.25;
  static constexpr double kShown = 2.0;
  static constexpr double kFadeOut = 0.25;
  static constexpr double kDuration = kFadeIn + kShown + kFadeOut;
  static constexpr int kSortOrder = 1000;
  static constexpr const char* kRootName = "ToastCanvas";
  // Canvas units (1920 x 1080, y up, origin at the centre).
  static constexpr float kCentreY = -430;
  static constexpr float kFontSize = 40;
  static constexpr float kIndicFontSize = 50;  // the same text height in Devanagari and Gujarati

  // Shows `text` on the current engine's toast (made on first use). Empty
  // text shows nothing. nullptr when there is no engine.
  static Toast* show(std::string text);
  // The engine's toast, made when it has none.
  static Toast* of(Engine& engine);
  // The engine's toast, or nullptr.
  static Toast* find(const Engine& engine);

  // Opacity at `elapsed` real seconds after a toast began.
  static float alpha_at(double elapsed);
  // Width of the panel for the text, in canvas units.
  static float panel_width(std::string_view text, float font_size);

  void show_text(std::string text);
  bool showing() const { return showing_; }
  const std::string& text() const;
  // Opacity now (0 when not showing).
  float alpha() const;

  GameObject* panel() const { return panel_; }
  Label* label() const { return label_; }

 protected:
  void update() override;

 private:
  void build();
  GameObject* panel_ = nullptr;
  CanvasGroup* group_ = nullptr;
  Label* label_ = nullptr;
  double started_ = 0;  // unscaled time the current toast began
  bool showing_ = false;
};

}  // namespace zorvi::engine
