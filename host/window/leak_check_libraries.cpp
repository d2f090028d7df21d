#include "host/window/leak_check_libraries.h"

#if !defined(__has_feature)
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)

#include <dlfcn.h>
#include <link.h>

void leak_check_keep_libraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // A second reference with RTLD_NODELETE: SDL's dlclose no longer
        // unmaps it. The program itself and the vDSO have no file to open.
        if (info->dlpi_name && *info->dlpi_name)
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

#else

void leak_check_keep_libraries() {}

#endif
