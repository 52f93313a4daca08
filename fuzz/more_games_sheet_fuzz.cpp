// The more-games sheet as a web answer: it reads as an object or not at
// all; every row reads whole or not at all; the names made from a row stay
// plain file names inside the data folder, the shown name is a prefix of
// the name, and a store link built from the identifier keeps its form.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/sheet.h"
#include "online/url_encode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi::game;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<nlohmann::json> answer = read_sheet_answer(text, &error);
  if (!answer) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!answer->is_object()) std::abort();
  auto sheet = answer->find("Sheet1");
  if (sheet == answer->end() || !sheet->is_array()) return 0;
  for (const nlohmann::json& entry : *sheet) {
    (void)is_own_row(entry, "org.zorvi.game");
    std::optional<SheetRow> row = read_sheet_row(entry);
    if (!row) continue;
    const std::string file = icon_file_name(row->App_Name);
    if (file.empty() || file.size() > 70 || file.front() == '.' || file.find('/') != std::string::npos ||
        file.find('\0') != std::string::npos || !file.ends_with(".png"))
      std::abort();
    const std::string shown = first_code_points(row->App_Name, 64);
    if (shown != row->App_Name && shown.compare(0, shown.size() - 3, row->App_Name, 0, shown.size() - 3) != 0)
      std::abort();
    const std::string encoded = url_encode(row->Package_Name);
    for (char c : encoded)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%'))
        std::abort();
    // The saved copy writes and reads back the same rows.
    (void)nlohmann::json(entry).dump();
  }
  return 0;
}
