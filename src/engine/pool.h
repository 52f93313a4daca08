// Internal: small blocks for what the runtime makes and frees by the
// thousand in a game (scene objects, components, sequence frames), kept per
// thread for reuse in place of going back to the heap. Blocks above
// kLargest bytes, and every block in the sanitizer build, come straight
// from the heap.
#pragma once

#include <cstddef>
#include <new>

namespace zorvi::engine::detail {

inline constexpr std::size_t kLargest = 1024;

void* pool_allocate(std::size_t size);
void pool_free(void* p, std::size_t size) noexcept;

// Pooled storage for the small lists every scene object keeps (its children,
// its components), made and freed with the object.
template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) { return static_cast<T*>(pool_allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool_free(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// Gives a class (and what derives from it) pooled allocation.
#define ZORVI_POOLED_ALLOCATION                                                                         \
  static void* operator new(std::size_t n) { return ::zorvi::engine::detail::pool_allocate(n); }      \
  static void operator delete(void* p, std::size_t n) noexcept { ::zorvi::engine::detail::pool_free(p, n); } \
  static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }       \
  static void operator delete(void* p, std::size_t n, std::align_val_t a) noexcept {                  \
    ::operator delete(p, n, a);                                                                         \
  }

}  // namespace zorvi::engine::detail
