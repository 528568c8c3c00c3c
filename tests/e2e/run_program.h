#pragma once
// Runs the real `slicefield` program and collects what it printed.

#include <string>
#include <vector>

namespace e2e {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ProgramRun RunSlicefield(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// The same under a limit on the size of any file the program writes, as on a
// full disk: a write past it fails (EFBIG) instead of stopping the program.
ProgramRun RunSlicefieldWithFileSizeLimit(long long maxFileBytes, const std::vector<std::string>& args);

}  // namespace e2e
