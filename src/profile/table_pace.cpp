/*
 * Converts the table's pace between its enum, its stored name and its time factor. from_name() and
 * name() must keep the same spellings, or a stored choice would read back as Normal.
 */
#include "profile/table_pace.h"

#include "profile/user_prefs.h"

namespace zorvi {

TablePace TablePaceSetting::from_name(std::string_view name) {
  if (name == "Fast") return TablePace::Fast;
  if (name == "Instant") return TablePace::Instant;
  return TablePace::Normal;
}

std::string_view TablePaceSetting::name(TablePace pace) {
  switch (pace) {
    case TablePace::Fast: return "Fast";
    case TablePace::Instant: return "Instant";
    case TablePace::Normal: break;
  }
  return "Normal";
}

// A wait of 3 scaled seconds lasts 1.5 at Fast and 0.25 at Instant.
double TablePaceSetting::factor(TablePace pace) {
  switch (pace) {
    case TablePace::Fast: return 2.0;
    case TablePace::Instant: return 12.0;
    case TablePace::Normal: break;
  }
  return 1.0;
}

TablePace TablePaceSetting::stored() {
  platform::SettingsStore& s = UserPrefs::store();
  if (s.form_of(kKey) != platform::ValueForm::Text) return TablePace::Normal;
  return from_name(s.get_string(kKey));
}

void TablePaceSetting::store(TablePace pace) { UserPrefs::store().set_string(kKey, name(pace)); }

}  // namespace zorvi
