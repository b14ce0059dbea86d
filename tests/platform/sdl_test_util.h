// Helpers shared by the tests that open a window.
#pragma once

#include <dlfcn.h>
#include <link.h>

namespace sdl_test {

// Keeps every shared library loaded now (the GL driver among them) loaded until the process
// ends. Closing the window unloads Mesa's driver, and memory its globals still point to would
// then be reported as leaked by LeakSanitizer; pinning keeps those pointers visible.
inline void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
        return 0;
      },
      nullptr);
}

}  // namespace sdl_test
