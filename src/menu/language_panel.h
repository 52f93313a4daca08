#pragma once
// The language choice of the first start: the panel shows, over the whole
// menu, while no language is stored (or what is stored is none of the three
// names); a button stores its language and reloads the menu in it, as the
// settings panel's buttons do.

#include "engine/engine.h"

namespace zorvi::game {

// Stores the language of button i (1 English, 2 Hindi, 3 Gujarati; English
// for any other number), raises the language change, lets the scene
// controller pass it on and reloads the main menu.
void choose_language(int i);

class LanguageSelection : public engine::Behaviour {
 public:
  engine::ObjectRef<engine::GameObject> languageSelcetionPanel;

  // Whether the panel must show: no known language is stored.
  static bool needed();
  void OnLanguageButton(int i);

 protected:
  void start() override;
};

}  // namespace zorvi::game
