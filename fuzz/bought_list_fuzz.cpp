// A stored bought list of the theme shop, whatever it holds: it reads as
// distinct ids inside the catalogue, and adding an id writes a list that
// reads back as the same ids with the new one last.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "shop/theme_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi::game;
  zorvi::engine::Log::set_enabled(false);
  if (size == 0) return 0;
  // The first byte gives the catalogue's size and the id to add.
  const int catalogue = 1 + data[0] % 16;
  const int added = (data[0] / 16) % catalogue;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<int> ids = read_bought_list(text, catalogue);
  if (std::set<int>(ids.begin(), ids.end()).size() != ids.size()) std::abort();
  for (int id : ids) {
    if (id < 0 || id >= catalogue) std::abort();
    if (!is_bought_in(text, id, catalogue)) std::abort();
  }

  std::vector<int> expected;
  for (int id : ids)
    if (id != added) expected.push_back(id);
  expected.push_back(added);
  const std::string written = with_bought(text, added, catalogue);
  if (written.empty() || written.back() != ',') std::abort();
  if (read_bought_list(written, catalogue) != expected) std::abort();
  // The written form is the list's own: adding the last id again changes nothing.
  if (with_bought(written, added, catalogue) != written) std::abort();
  return 0;
}
