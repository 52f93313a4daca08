// The saved data file "App_Data.bin" holding any bytes: it loads as a JSON
// array or as nothing, and an array that loads saves and loads back equal,
// with nothing left beside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/log.h"
#include "fuzz_files.h"
#include "online/storage_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi;
  static const bool quiet = [] {
    engine::Log::set_enabled(false);
    return true;
  }();
  (void)quiet;
  const std::filesystem::path& folder = fuzz::scratch_folder();
  {
    std::ofstream out(folder / "App_Data.bin", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  game::StorageHandler storage(folder);
  std::optional<nlohmann::json> loaded = storage.LoadData("App_Data");
  if (loaded) {
    if (!loaded->is_array()) std::abort();
    storage.SaveData(*loaded, "App_Data");
    std::optional<nlohmann::json> again = storage.LoadData("App_Data");
    if (!again || *again != *loaded) std::abort();
  }
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    (void)e;
    ++files;
  }
  if (files != 1) std::abort();
  return 0;
}
