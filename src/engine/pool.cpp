#include "engine/pool.h"

namespace zorvi::engine::detail {

#if defined(__SANITIZE_ADDRESS__)
#define ZORVI_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVI_POOL_OFF 1
#endif
#endif

#ifndef ZORVI_POOL_OFF
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
  FreeBlock* next;
};

// One free list per size class. Plain data, so it needs no destructor: the
// blocks a thread keeps at its end are the heap's to reclaim with the process.
thread_local FreeBlock* g_free[kClasses] = {};

std::size_t size_class(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* pool_allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  FreeBlock*& head = g_free[size_class(size)];
  if (FreeBlock* b = head) {
    head = b->next;
    return b;
  }
  return ::operator new((size_class(size) + 1) * kGrain);
}

void pool_free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kLargest) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  FreeBlock*& head = g_free[size_class(size)];
  b->next = head;
  head = b;
}

#else

void* pool_allocate(std::size_t size) { return ::operator new(size); }
void pool_free(void* p, std::size_t) noexcept { ::operator delete(p); }

#endif

}  // namespace zorvi::engine::detail
