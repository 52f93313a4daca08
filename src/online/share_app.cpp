/*
 * Builds the invitation and puts it on the clipboard. shareText() gets the text and store link
 * from share_message(), then chooses the toast's key by whether the copy worked. The invitation
 * texts are fields of the component, while the toast's come from the shared text table.
 */
#include "online/share_app.h"

#include "engine/log.h"
#include "online/store_links.h"
#include "platform/desktop_links.h"
#include "profile/user_prefs.h"
#include "text/localization_manager.h"
#include "text/text_table.h"
#include "text/toast_message.h"

namespace zorvi::game {
namespace {

// A text of the table in the player's language (English when none is chosen).
std::string text_of(std::string_view key) {
  // With no language chosen the optional is empty, equals neither language below and so falls
  // through to English.
  std::optional<Enums::Language> lang = current_language();
  for (const LocalizationData& d : authored_text_table().entries) {
    if (d.Key != key) continue;
    if (lang == Enums::Language::Hindi) return d.ValueH;
    if (lang == Enums::Language::Gujarati) return d.ValueG;
    return d.ValueE;
  }
  // A key missing from the table is returned itself, so the toast still shows something.
  return std::string(key);
}

}  // namespace

ShareApp::ShareApp()
    : en("To Play Zorvi Game on Your Own Phone, Download Now  Zorvi!"),
      hi("अपने फ़ोन पर ज़ोरवी खेलने के लिए अभी डाउनलोड करें  Zorvi!"),
      gu("તમારા ફોન પર ઝોરવી રમવા માટે હમણાં જ ડાઉનલોડ કરો  Zorvi!"),
      subject("Zorvi") {}

std::string ShareApp::getShreText() const {
  std::string lang = UserPrefs::Language();
  if (lang == "Hindi") return hi;
  if (lang == "Gujarati") return gu;
  return en;
}

// PLAYSTORELINK() can be empty; the message then ends with the line break.
std::string ShareApp::share_message() const { return getShreText() + "\n" + PLAYSTORELINK(); }

void ShareApp::shareText() {
  std::string text = share_message();
  bool copied = platform::set_clipboard_text(text);
  engine::Log::info(copied ? "share: invitation on the clipboard" : "share: the clipboard refused the invitation");
  showShortToast(text_of(copied ? "share_copied" : "share_failed"));
}

}  // namespace zorvi::game
