#pragma once
// The game's texts in English, Hindi or Gujarati, and the fonts each needs.
//
// One manager per scene holds the text table (read from the authored file
// when the scene gives it none) and answers lookups in the language stored
// as UserPrefs::Language ("English", "Hindi" or "Gujarati"):
//
//   LocalizationManager::instance->GetStringFromKey("reward_message");
//
// A language change is announced with OnFontsChanged(); every enabled
// LocalizedText / LocalizedTextEdited listens on OnChangeFonts and applies
// its font and text again.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/event.h"
#include "engine/singleton.h"
#include "text/text_table.h"

namespace zorvi::Enums {
enum class Language : int { English = 0, Hindi = 1, Gujarati = 2 };
}  // namespace zorvi::Enums

namespace zorvi::game {

// Font ids of the runtime's labels; the front-end draws each with its face.
inline constexpr const char* kFontEnglish = "Noto Sans";
inline constexpr const char* kFontHindi = "Noto Sans Devanagari";
inline constexpr const char* kFontGujarati = "Noto Sans Gujarati";

// What a lookup gives when the key is not in the table or no language is chosen.
inline constexpr const char* kNoStringFound = "No string Found";

// The stored language as a value; nothing for "" or any other text.
std::optional<Enums::Language> current_language();

// For texts a scene writes itself: the text of `key` in the stored language,
// through the manager when one is there, else from the authored table; in
// English while no language is chosen, and the key itself when the table
// has no such entry.
std::string text_in_language(std::string_view key);
// The font id of the stored language (English while none is chosen).
std::string font_in_language();

class LocalizationManager : public engine::MakeSingleton<LocalizationManager> {
 public:
  using ChangeFonts = engine::Event<>;
  // Raised by OnFontsChanged, handled in registration order.
  static inline thread_local ChangeFonts OnChangeFonts;

  std::string fontEnglish = kFontEnglish;
  std::string fontHindi = kFontHindi;
  std::string fontGujarati = kFontGujarati;
  // The table; the first entry with a key wins. Filled from the authored
  // file on creation when empty.
  std::vector<LocalizationData> dataDictionary;
  // False when the authored file could not be used: the labels then keep
  // their authored text instead of showing "No string Found" everywhere.
  bool table_loaded = true;

  // The text of `key` in the current language, or "No string Found".
  std::string GetStringFromKey(std::string_view key) const;
  // Raises OnChangeFonts (nothing happens without listeners).
  void OnFontsChanged();

  // The font id for the current language (English for none chosen).
  const std::string& font_for_current_language() const;

 protected:
  void awake() override;

 private:
  // Where each key first stands in the table, built again when the table's
  // size changes or an indexed entry no longer holds its key.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  const LocalizationData* find(std::string_view key) const;
  mutable std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> keyIndex;
  mutable std::size_t indexedSize = 0;
  mutable bool indexed = false;
};

}  // namespace zorvi::game
