// Multicast notification, usually kept as a static member:
//   static inline Event<int> on_card_dealt;
//   auto token = on_card_dealt.subscribe([](int seat) { ... });
//   on_card_dealt.raise(3);
//   on_card_dealt.unsubscribe(token);
// Handlers run in subscription order. Unsubscribing (any handler) during a
// raise is safe; a handler subscribed during a raise first runs on the next.
#pragma once

#include <cstdint>
#include <list>
#include <functional>
#include <utility>

#include "engine/pool.h"

namespace zorvi::engine {

template <typename... Args>
class Event {
 public:
  using Token = std::uint64_t;
  using Handler = std::function<void(Args...)>;

  Token subscribe(Handler fn) {
    Token t = ++last_token_;
    if (fn) handlers_.push_back({t, std::move(fn), true});
    return t;
  }
  void unsubscribe(Token t) {
    for (auto& h : handlers_)
      if (h.token == t) h.alive = false;
    if (depth_ == 0) prune();
  }
  void clear() {
    for (auto& h : handlers_) h.alive = false;
    if (depth_ == 0) prune();
  }
  void raise(Args... args) {
    ++depth_;
    // Entries of a list stay in place as others are added, and removed ones
    // are only freed once no raise is running, so a handler may unsubscribe
    // itself without destroying its own captures. (A list, not a deque: an
    // event nobody subscribes to allocates nothing.)
    std::size_t n = handlers_.size();
    auto it = handlers_.begin();
    for (std::size_t i = 0; i < n; ++i, ++it)
      if (it->alive) it->fn(args...);
    if (--depth_ == 0) prune();
  }
  std::size_t subscriber_count() const {
    std::size_t n = 0;
    for (auto& h : handlers_) n += h.alive ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Token token;
    Handler fn;
    bool alive;
  };
  void prune() { handlers_.remove_if([](const Entry& e) { return !e.alive; }); }
  std::list<Entry, detail::PoolAllocator<Entry>> handlers_;  // a card's click handler each deal: pooled
  Token last_token_ = 0;
  int depth_ = 0;
};

}  // namespace zorvi::engine
