// A table position as `zorvi-sim decide` reads it: any text must give either
// the bot's choice (exit 0) or one line on the error stream (exit 2).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/sim/sim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ostringstream out, err;
  const int code = zorvi::sim::decide(text, 1, out, err);
  if (code == 0 && (out.str().empty() || !err.str().empty())) std::abort();
  if (code == 2 && (err.str().empty() || err.str().find('\n') != err.str().size() - 1)) std::abort();
  if (code != 0 && code != 2) std::abort();
  return 0;
}
