#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair operator new with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> allocations{0};
std::atomic<long> held{0};
// operator new calls that succeeded, and the number of the first one that
// must fail (-1: none does).
std::atomic<long> news{0};
std::atomic<long> failing_from{-1};

}  // namespace

long allocation_count() { return allocations.load(std::memory_order_relaxed); }
long blocks_held() { return held.load(std::memory_order_relaxed); }

void fail_allocations_from(long n) {
  failing_from.store(news.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
bool counts_malloc() { return false; }

namespace {
void* counted_malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
}  // namespace
#else
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

// glibc lets a program replace these four; the rest of its allocator
// (memalign and friends) works on the same heap.
void* malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

bool counts_malloc() { return true; }

namespace {
// The replaced malloc counts it.
void* counted_malloc(std::size_t size) { return std::malloc(size); }
}  // namespace
#endif

namespace {

void* new_block(std::size_t size) {
  const long from = failing_from.load(std::memory_order_relaxed);
  if (from >= 0 && news.load(std::memory_order_relaxed) >= from) return nullptr;
  news.fetch_add(1, std::memory_order_relaxed);
  // A block of size 0 must still be a block of its own.
  void* p = counted_malloc(size ? size : 1);
  if (p) held.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void give_back(void* p) {
  if (!p) return;
  held.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = new_block(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return new_block(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return new_block(size); }
void operator delete(void* p) noexcept { give_back(p); }
void operator delete[](void* p) noexcept { give_back(p); }
void operator delete(void* p, std::size_t) noexcept { give_back(p); }
void operator delete[](void* p, std::size_t) noexcept { give_back(p); }
