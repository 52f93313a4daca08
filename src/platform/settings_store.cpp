/*
 * Puts typed reads, writes and read-modify-write changes on top of the two primitives a store
 * supplies, load() and save(). The getters go through typed_read(), which falls back to a default
 * and warns when the form differs; the setters go through write(). update() and update_together()
 * hand over to the virtual transact functions, which a store can replace with real transactions.
 * reported_ remembers the keys already warned about, and a write or an update clears its keys from
 * it. The memory store at the end keeps its values in a map.
 */
#include "platform/settings_store.h"

#include <charconv>

#include "platform/log.h"

namespace zorvi::platform {
namespace {

constexpr std::size_t kShownTextLength = 40;

std::string describe(const SettingValue& value) {
  switch (form_of_value(value)) {
    case ValueForm::Int:
      return "an int (" + std::to_string(std::get<std::int32_t>(value)) + ")";
    case ValueForm::Float: {
      char digits[32];
      // to_chars writes no terminating zero, so the text must end at result.ptr.
      auto result = std::to_chars(digits, digits + sizeof digits, std::get<float>(value));
      return "a float (" + std::string(digits, result.ptr) + ")";
    }
    case ValueForm::Text: {
      const std::string& text = std::get<std::string>(value);
      std::string shown = text.substr(0, kShownTextLength);
      // Only a cut text gets the dots: 40 bytes are shown whole, 41 become 40 and "...".
      if (text.size() > kShownTextLength) shown += "...";
      return "a text (\"" + shown + "\")";
    }
  }
  return "a value";
}

}  // namespace

std::string_view form_name(ValueForm form) {
  switch (form) {
    case ValueForm::Int: return "int";
    case ValueForm::Float: return "float";
    case ValueForm::Text: return "text";
  }
  return "?";
}

// Relies on ValueForm listing its forms in the order of the alternatives of SettingValue: a
// std::string has index 2, which is Text. Change both together.
ValueForm form_of_value(const SettingValue& value) { return static_cast<ValueForm>(value.index()); }

// Nothing is converted between forms: a key holding the int 5 reads as 0.0f through get_float(),
// with a warning. The stored value stays as it is. An absent key gives the default without a
// warning.
template <class T>
T SettingsStore::typed_read(std::string_view key, ValueForm wanted) {
  std::optional<SettingValue> value = load(key);
  if (!value) return T{};
  if (const T* found = std::get_if<T>(&*value)) return *found;
  report_once(key, "settings: key \"" + std::string(key) + "\" holds " + describe(*value) + ", not " +
                       (wanted == ValueForm::Int ? "an " : "a ") + std::string(form_name(wanted)) +
                       "; reading it as the default");
  return T{};
}

std::int32_t SettingsStore::get_int(std::string_view key) {
  return typed_read<std::int32_t>(key, ValueForm::Int);
}
float SettingsStore::get_float(std::string_view key) { return typed_read<float>(key, ValueForm::Float); }
std::string SettingsStore::get_string(std::string_view key) {
  return typed_read<std::string>(key, ValueForm::Text);
}

void SettingsStore::set_int(std::string_view key, std::int32_t value) { write(key, value); }
void SettingsStore::set_float(std::string_view key, float value) { write(key, value); }
void SettingsStore::set_string(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

SettingsStore::Updated SettingsStore::update(std::string_view key, const Change& change) {
  // Forgets the earlier warning, so a wrong form found after this change is logged again. This
  // happens even when the change leaves the key as it is.
  if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
  return transact(key, change);
}

SettingsStore::Updated SettingsStore::transact(std::string_view key, const Change& change) {
  std::optional<SettingValue> value = load(key);
  // When the change gives none, nothing is saved and the value just loaded is returned.
  if (std::optional<SettingValue> next = change(value)) {
    save(key, *next);
    value = std::move(next);
  }
  return {std::move(value), persistent()};
}

SettingsStore::UpdatedTogether SettingsStore::update_together(const std::vector<std::string>& keys,
                                                              const ChangeTogether& change) {
  for (const std::string& key : keys)
    if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
  return transact_together(keys, change);
}

SettingsStore::UpdatedTogether SettingsStore::transact_together(const std::vector<std::string>& keys,
                                                                const ChangeTogether& change) {
  UpdatedTogether result;
  // Loads all the keys before the change runs, since the change sees them together and in this
  // order.
  for (const std::string& key : keys) result.values.push_back(load(key));
  std::optional<Values> next = change(result.values);
  // An answer of another length cannot be matched to the keys, so it is treated like none: nothing
  // is saved and changed stays false.
  if (next && next->size() == keys.size()) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // An empty entry leaves its key alone, and result.values keeps what was loaded for it.
      if (!(*next)[i]) continue;
      save(keys[i], *(*next)[i]);
      result.values[i] = (*next)[i];
    }
    result.changed = true;
  }
  result.durable = result.changed && persistent();
  return result;
}

bool SettingsStore::has_key(std::string_view key) { return load(key).has_value(); }

std::optional<ValueForm> SettingsStore::form_of(std::string_view key) {
  std::optional<SettingValue> value = load(key);
  if (!value) return std::nullopt;
  return form_of_value(*value);
}

// Replaces the value whatever form the key held before, without reading it first.
void SettingsStore::write(std::string_view key, SettingValue value) {
  if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
  save(key, value);
}

// Warns once for a key, not once for a message: a second, different message is also held back
// until a write or an update clears the key.
void SettingsStore::report_once(std::string_view key, const std::string& message) {
  if (reported_.contains(key)) return;
  reported_.emplace(key);
  log_line(LogLevel::Warning, message);
}

std::optional<SettingValue> MemorySettingsStore::load(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::save(std::string_view key, const SettingValue& value) {
  // The lookup works on the string_view, so a std::string is built only for a new key.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

// Same steps as the default, with durable always false because the values end with the object.
SettingsStore::Updated MemorySettingsStore::transact(std::string_view key, const Change& change) {
  std::optional<SettingValue> value = load(key);
  if (std::optional<SettingValue> next = change(value)) {
    save(key, *next);
    value = std::move(next);
  }
  return {std::move(value), false};
}

void MemorySettingsStore::for_each(
    const std::function<void(const std::string&, const SettingValue&)>& visit) {
  // The map is sorted by key, which gives the key order for_each() promises. Changing the map from
  // inside visit could break the loop.
  for (const auto& [key, value] : values_) visit(key, value);
}

}  // namespace zorvi::platform
