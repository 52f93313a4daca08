#pragma once
// An answer that another thread (a decoder, a chooser dialog) fills in while
// the game goes on; the main thread looks at ready() once a frame, for
// example from a sequence:
//
//   auto pending = loader->load(path, 512);
//   co_await engine::wait_until([pending] { return pending->ready(); });
//   use(pending->answer());
//
// The worker calls finish() once, which wakes the main loop (it may be
// asleep with nothing else due); answer() may be read only after ready()
// has been seen true.

#include <atomic>
#include <memory>
#include <utility>

#include "platform/main_loop_wake.h"

namespace zorvi::platform {

template <typename T>
class Pending {
 public:
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  const T& answer() const { return answer_; }
  void finish(T answer) {
    answer_ = std::move(answer);
    ready_.store(true, std::memory_order_release);
    wake_main_loop();
  }
  // An answer known at once.
  static std::shared_ptr<Pending> done(T answer) {
    auto p = std::make_shared<Pending>();
    p->finish(std::move(answer));
    return p;
  }

 private:
  T answer_{};
  std::atomic<bool> ready_{false};
};

}  // namespace zorvi::platform
