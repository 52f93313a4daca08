// A settings.db that is anything at all: the store must open (keeping a bad
// file aside or falling back to memory), read and write without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz_files.h"
#include "platform/log.h"
#include "platform/sqlite_settings_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorvi::platform::set_log_sink([](zorvi::platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi;
  fuzz::empty_scratch_folder();
  const auto file = fuzz::scratch_folder() / "settings.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    auto store = platform::SqliteSettingsStore::open(file);
    store->for_each([](const std::string&, const platform::SettingValue&) {});
    for (const char* key : {"coin", "name", "sound", "language"}) {
      (void)store->get_int(key);
      (void)store->get_float(key);
      (void)store->get_string(key);
    }
    store->set_int("games_played", 3);
    if (store->get_int("games_played") != 3) std::abort();
  }
  return 0;
}
