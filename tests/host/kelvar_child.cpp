#include "tests/host/kelvar_child.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

child_process start_kelvar(const std::vector<std::string>& args, const std::string& dir,
                           long file_limit, long memory_limit, const std::string& display,
                           const std::vector<std::string>& environment, const std::string& program,
                           const std::function<void()>& in_child) {
  const std::string path = program.empty() ? KELVAR_PROGRAM : program;
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return start_child(dir, [&] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (!display.empty()) {
      setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // Xvfb has no GPU: SDL's only renderer there is the software one, so
      // the window presents with our own scaler, as it would choose by
      // itself, without first loading the CPU-drawn OpenGL to find out.
      setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    if (file_limit > 0) {
      const rlimit r{static_cast<rlim_t>(file_limit), static_cast<rlim_t>(file_limit)};
      setrlimit(RLIMIT_FSIZE, &r);
    }
    if (memory_limit > 0) {
      const rlimit r{static_cast<rlim_t>(memory_limit), static_cast<rlim_t>(memory_limit)};
      setrlimit(RLIMIT_AS, &r);
    }
    if (in_child) in_child();
    execv(path.c_str(), argv.data());
    return 98;
  });
}
