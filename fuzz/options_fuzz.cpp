// The command line. The input is the arguments after the program name,
// each ended by a zero byte (a last one without it counts too); every
// argument is its own allocation, so reading past its end is caught. A
// command line that is taken must pass the show every argument it did not
// use, in order, ended by a null pointer.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "show/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::unique_ptr<char[]>> args;
  args.emplace_back(new char[7]);
  std::memcpy(args.back().get(), "kelvar", 7);
  for (size_t at = 0; at < size;) {
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data + at, 0, size - at));
    const size_t n = zero ? static_cast<size_t>(zero - (data + at)) : size - at;
    args.emplace_back(new char[n + 1]);
    std::memcpy(args.back().get(), data + at, n);
    args.back()[n] = '\0';
    at += n + 1;
  }
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(a.get());
  argv.push_back(nullptr);

  const host_options o = parse_options(static_cast<int>(args.size()), argv.data());
  if (!o.error.empty()) return 0;
  if (o.show_args.size() < 2 || o.show_args.front() != argv[0] || o.show_args.back() != nullptr)
    std::abort();
  // The show's arguments are argv's own, in their order.
  size_t next = 1;
  for (size_t i = 1; i + 1 < o.show_args.size(); ++i) {
    while (next < args.size() && argv[next] != o.show_args[i]) ++next;
    if (next == args.size()) std::abort();
    ++next;
  }
  return 0;
}
