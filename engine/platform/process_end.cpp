#include "engine/platform/process_end.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLICEFIELD_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SLICEFIELD_LEAK_CHECK 1
#endif

#ifdef SLICEFIELD_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

void EndProcessNow(int status) {
  std::cout.flush();
  std::clog.flush();
  std::cerr.flush();
  std::fflush(nullptr);
#ifdef SLICEFIELD_LEAK_CHECK
  // The normal end runs it from an exit handler, which is skipped here. It
  // ends the process with the sanitizer's own status when it finds a leak.
  __lsan_do_leak_check();
#endif
  _exit(status);
}

}  // namespace engine
