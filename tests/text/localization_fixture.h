/*
 * Gives each test its own engine, settings store and manager, so no language or table carries
 * over. A test stores a language, makes a label, attaches a text component with a key and runs a
 * frame through the driver.
 */
#pragma once
// An engine with a LocalizationManager holding a small table, settings in
// memory, and helpers to make labels that follow the language.

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"

namespace zorvi::game::testing_support {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserPrefs::set_store(&store);
    manager = engine.create("localization")->add_component<LocalizationManager>();
    // Two rows share the key "play", so a test can tell which one a lookup takes.
    manager->dataDictionary = {
        {"play", "Play", "खेलें", "રમો"},
        {"play", "Second", "दूसरा", "બીજું"},
        {"zorvi", "Zorvi", "ज़ोरवी", "ઝોરવી"},
    };
    manager->table_loaded = true;
  }
  // UserPrefs holds a pointer to this fixture's store, so it is cleared before the store goes.
  void TearDown() override { UserPrefs::set_store(nullptr); }

  engine::Label* label(const std::string& text = "Authored", float size = 40) {
    auto* l = engine.create("label")->add_component<engine::Label>();
    l->text = text;
    l->font = "authored font";
    l->font_size = size;
    return l;
  }
  template <typename T = LocalizedText>
  T* localized(engine::Label* l, std::string key) {
    auto* t = l->game_object()->add_component<T>();
    t->key = std::move(key);
    return t;
  }
  void set_language(const char* lang) { UserPrefs::set_Language(lang); }
  // Storing the language alone tells no label; OnFontsChanged does that.
  void change_language(const char* lang) {
    set_language(lang);
    manager->OnFontsChanged();
  }

  platform::MemorySettingsStore store;
  engine::Engine engine;
  // The driver is built from the engine, so it must be declared after it.
  engine::HeadlessDriver driver{engine};
  LocalizationManager* manager = nullptr;
};

}  // namespace zorvi::game::testing_support
