#pragma once
// The stored settings: a key/value store where each key holds a 32-bit
// integer, a single-precision float or a text, together with its form.
//
// Keys compare exactly. A read of a key that was never written gives 0, 0.0f
// or "". A typed read of a key that holds another form also gives the default
// of the form asked for, and logs once what it found there. A write replaces
// the value and the form.
//
// update() is the one read-modify-write: it reads a key, hands the value to a
// change, and writes what the change gives back, as one transaction that no
// other writer (another process included) can come between. The coin balance
// changes only this way.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvi::platform {

enum class ValueForm { Int, Float, Text };

// "int", "float" or "text".
std::string_view form_name(ValueForm form);

using SettingValue = std::variant<std::int32_t, float, std::string>;

ValueForm form_of_value(const SettingValue& value);

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  std::int32_t get_int(std::string_view key);
  float get_float(std::string_view key);
  std::string get_string(std::string_view key);

  void set_int(std::string_view key, std::int32_t value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);

  // What a change of one key gives back: the new value, or none to leave the
  // key as it is.
  using Change = std::function<std::optional<SettingValue>(const std::optional<SettingValue>& current)>;

  struct Updated {
    std::optional<SettingValue> value;  // what the key holds now
    bool durable = false;  // stored on the disk; false when it lives only in this process
  };

  // Reads `key` (none when absent or unreadable), runs `change` on it and
  // writes its answer, all in one transaction committed once. `change` may
  // run more than once (a transaction that starts over on a busy lock, a
  // change kept while another program holds the lock and made again on the
  // stored value once the lock is free), so it must only compute from its
  // argument and what it holds by value. Not durable: a memory store, a
  // store that lost its disk, or a lock that stayed busy.
  Updated update(std::string_view key, const Change& change);

  // A change of several keys at once: given what each key holds (none when
  // absent or unreadable), in the order of the keys, it gives the new value
  // of every key in that order (none for a key to leave as it is), or none
  // to leave them all as they are.
  using Values = std::vector<std::optional<SettingValue>>;
  using ChangeTogether = std::function<std::optional<Values>(const Values& current)>;

  struct UpdatedTogether {
    Values values;         // what the keys hold now
    bool changed = false;  // the change gave new values and they were written
    bool durable = false;  // written on the disk
  };

  // Reads every key, runs `change` and writes its answer, all in one
  // transaction committed once: a kill leaves either every old value or
  // every new one. Unlike update(), a change that cannot get the lock is not
  // kept for later: it is not made at all (changed is false, the values are
  // the ones read), so the caller may offer it again. `change` may run more
  // than once and must compute only from its argument.
  UpdatedTogether update_together(const std::vector<std::string>& keys, const ChangeTogether& change);

  bool has_key(std::string_view key);
  // The form of the value under `key`, none when there is none.
  std::optional<ValueForm> form_of(std::string_view key);

  // False when the values live only as long as this process.
  virtual bool persistent() const = 0;

  // Every key with its value, in key order. `visit` must not use the store.
  virtual void for_each(const std::function<void(const std::string&, const SettingValue&)>& visit) = 0;

 protected:
  virtual std::optional<SettingValue> load(std::string_view key) = 0;
  virtual void save(std::string_view key, const SettingValue& value) = 0;
  // One read-modify-write. This default reads and saves through load() and
  // save(), which is one transaction only for a store that no other
  // connection writes; a store shared with others overrides it.
  virtual Updated transact(std::string_view key, const Change& change);
  // The transaction of update_together; this default is one only for a store
  // that no other connection writes.
  virtual UpdatedTogether transact_together(const std::vector<std::string>& keys, const ChangeTogether& change);

  // Logs `message` the first time it is reported for `key` since the key was
  // last written, so a value read every frame does not flood the log.
  void report_once(std::string_view key, const std::string& message);

 private:
  template <class T>
  T typed_read(std::string_view key, ValueForm wanted);
  void write(std::string_view key, SettingValue value);

  std::set<std::string, std::less<>> reported_;
};

// Keeps the values for the life of the object. Used by tests and as the
// fallback when the disk cannot be used.
class MemorySettingsStore final : public SettingsStore {
 public:
  bool persistent() const override { return false; }
  void for_each(const std::function<void(const std::string&, const SettingValue&)>& visit) override;

 protected:
  std::optional<SettingValue> load(std::string_view key) override;
  void save(std::string_view key, const SettingValue& value) override;
  Updated transact(std::string_view key, const Change& change) override;

 private:
  std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace zorvi::platform
