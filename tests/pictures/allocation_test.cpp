// Replaces the global operator new so that one allocation can be made to
// fail on demand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "pictures/picture_part.h"
#include "tests/framework/machine.h"

// The replacements below pair operator new with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool fail_next_allocation = false;

void* allocate(std::size_t size) {
  if (fail_next_allocation) {
    fail_next_allocation = false;
    return nullptr;
  }
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(GlowAllocation, NoRoomForTheWorkBufferEndsTheProgramWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = std::string(KELVAR_BINARY_DIR) + "/pictures_oom.txt";
  EXPECT_EXIT(
      {
        if (!std::freopen(path.c_str(), "wb", stdout)) std::abort();
        start_show_machine();
        fail_next_allocation = true;
        demo1("1.dgf", 200);
        std::abort();
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream out(path, std::ios::binary);
  const std::string printed{std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()};
  EXPECT_EQ(printed, "Not enough memory for the glow...\r\n");
  std::remove(path.c_str());
}

}  // namespace
