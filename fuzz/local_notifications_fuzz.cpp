// The stored list of local notifications ("LocalNotifications") is any text
// at all: it is read, dropped when it fell due, added to and delivered
// without crashing, and what is pending afterwards is in trigger order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/notifications.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorvi::platform::set_log_sink([](zorvi::platform::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvi::platform;
  MemorySettingsStore store;
  store.set_string(StoredNotifications::kKey, std::string(reinterpret_cast<const char*>(data), size));
  std::int64_t now = 1000;
  StoredNotifications s(store, [&now] { return now; }, nullptr);
  s.initialise();
  s.schedule(2000, {"t", "b"});
  now = 1500;
  s.advance(now);
  const auto pending = s.pending();
  for (std::size_t i = 1; i < pending.size(); ++i)
    if (pending[i - 1].at > pending[i].at) std::abort();
  for (const auto& p : pending)
    if (p.at <= 1000) std::abort();  // what fell due before the start was dropped
  return 0;
}
