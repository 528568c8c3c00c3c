#pragma once
// Runs the real `slicefield` program and collects what it printed.

#include <string>
#include <vector>

namespace e2e {

// The environment of a windowed run without a display: SDL's offscreen video
// and dummy audio. Mesa's driver, unloaded at exit, leaves memory a leak
// checker would blame on us, so the asan build checks no leaks there.
inline const std::vector<std::string> kOffscreenWindow = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                                          "ASAN_OPTIONS=detect_leaks=0"};

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together

  bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }
  // `line` as the end of a printed line.
  bool PrintedLine(const std::string& line) const { return Printed(line + "\n"); }
};

ProgramRun RunSlicefield(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// The same under a limit on the size of any file the program writes, as on a
// full disk: a write past it fails (EFBIG) instead of stopping the program.
ProgramRun RunSlicefieldWithFileSizeLimit(long long maxFileBytes, const std::vector<std::string>& args);

// The same as a user without special rights: run by root, as the account
// "nobody", for whom permission bits hold (a read-only folder stays so).
ProgramRun RunSlicefieldUnprivileged(const std::vector<std::string>& args);

}  // namespace e2e
