/*
 * Holds one waker for all threads; the acquire load pairs with the release store that installed
 * it.
 */
#include "platform/main_loop_wake.h"

#include <atomic>

namespace zorvi::platform {
namespace {
std::atomic<MainLoopWaker> installed{nullptr};
}  // namespace

void set_main_loop_waker(MainLoopWaker waker) { installed.store(waker, std::memory_order_release); }

void wake_main_loop() {
  if (MainLoopWaker w = installed.load(std::memory_order_acquire)) w();
}

}  // namespace zorvi::platform
