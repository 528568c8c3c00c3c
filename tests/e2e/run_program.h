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

// A fresh, empty folder under the system's temp folder.
std::string MakeTempDir(const std::string& tag);

}  // namespace e2e
