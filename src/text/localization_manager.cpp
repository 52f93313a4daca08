/*
 * Turns the stored language into texts and fonts. awake() copies the authored table into the
 * manager, find() looks keys up through an index it rebuilds on demand, and GetStringFromKey()
 * picks the column for the language. current_language() reads UserPrefs at each call, so a changed
 * setting counts from the next lookup, while labels already drawn wait for OnFontsChanged(). The
 * free functions also work without a manager.
 */
#include "text/localization_manager.h"

#include "profile/user_prefs.h"

namespace zorvi::game {

std::optional<Enums::Language> current_language() {
  const std::string lang = UserPrefs::Language();
  if (lang == "English") return Enums::Language::English;
  if (lang == "Hindi") return Enums::Language::Hindi;
  if (lang == "Gujarati") return Enums::Language::Gujarati;
  return std::nullopt;
}

void LocalizationManager::awake() {
  if (!claim_instance()) return;
  // A table filled in beforehand is kept, and table_loaded then stays as it was.
  if (dataDictionary.empty()) {
    const TextTable& table = authored_text_table();
    dataDictionary = table.entries;
    table_loaded = table.loaded;
  }
}

const LocalizationData* LocalizationManager::find(std::string_view key) const {
  if (!indexed || indexedSize != dataDictionary.size()) {
    keyIndex.clear();
    // emplace ignores a key already present, so with "play" at 0 and 3 the index keeps 0, the same
    // entry the scan below would find.
    for (std::size_t i = 0; i < dataDictionary.size(); ++i) keyIndex.emplace(dataDictionary[i].Key, i);
    indexedSize = dataDictionary.size();
    indexed = true;
  }
  // The key is compared again because an entry edited in place leaves the size, and so the index,
  // unchanged.
  if (auto it = keyIndex.find(key); it != keyIndex.end() && dataDictionary[it->second].Key == key)
    return &dataDictionary[it->second];
  // Not indexed, or its entry changed in place: read the table itself, and
  // index it again at the next lookup.
  indexed = false;
  for (const LocalizationData& e : dataDictionary)
    if (e.Key == key) return &e;
  return nullptr;
}

std::string LocalizationManager::GetStringFromKey(std::string_view key) const {
  if (const LocalizationData* e = find(key)) {
    // With no language chosen the value is -1, which matches no case, so the result is
    // kNoStringFound even for a known key.
    switch (current_language().value_or(static_cast<Enums::Language>(-1))) {
      case Enums::Language::English: return e->ValueE;
      case Enums::Language::Hindi: return e->ValueH;
      case Enums::Language::Gujarati: return e->ValueG;
    }
  }
  return kNoStringFound;
}

void LocalizationManager::OnFontsChanged() { OnChangeFonts.raise(); }

const std::string& LocalizationManager::font_for_current_language() const {
  switch (current_language().value_or(Enums::Language::English)) {
    case Enums::Language::Hindi: return fontHindi;
    case Enums::Language::Gujarati: return fontGujarati;
    case Enums::Language::English: break;
  }
  return fontEnglish;
}

std::string text_in_language(std::string_view key) {
  const auto language = current_language();
  if (language && LocalizationManager::instance) return LocalizationManager::instance->GetStringFromKey(key);
  for (const LocalizationData& e : authored_text_table().entries) {
    if (e.Key != key) continue;
    switch (language.value_or(Enums::Language::English)) {
      case Enums::Language::Hindi: return e.ValueH;
      case Enums::Language::Gujarati: return e.ValueG;
      case Enums::Language::English: break;
    }
    return e.ValueE;
  }
  return std::string(key);
}

std::string font_in_language() {
  switch (current_language().value_or(Enums::Language::English)) {
    case Enums::Language::Hindi: return kFontHindi;
    case Enums::Language::Gujarati: return kFontGujarati;
    case Enums::Language::English: break;
  }
  return kFontEnglish;
}

}  // namespace zorvi::game
