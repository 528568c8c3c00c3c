/*
 * Builds one shell command, runs it through popen and returns its merged output and exit status.
 * The public functions differ in the prefix they put before `env`, which sets the given variables
 * and starts the program.
 */
#include "run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace e2e {

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // one and reopens it: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

ProgramRun Run(const std::string& prefix, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::string command = prefix + "env";
  for (const auto& e : env) command += " " + Quote(e);
  command += " " + Quote(SLICEFIELD_BIN);
  for (const auto& a : args) command += " " + Quote(a);
  command += " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A shell ended by a signal gives -1, the same value a failed popen leaves in the result.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

ProgramRun RunSlicefield(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return Run("", args, env);
}

ProgramRun RunSlicefieldWithFileSizeLimit(long long maxFileBytes, const std::vector<std::string>& args) {
  // The shell's limit is in blocks of 512 bytes; an ignored SIGXFSZ stays
  // ignored across exec, so the write fails rather than killing the program.
  return Run("trap '' XFSZ; ulimit -f " + std::to_string(maxFileBytes / 512) + " && exec ", args, {});
}

ProgramRun RunSlicefieldUnprivileged(const std::vector<std::string>& args) {
  // Switching ids needs root, so any other caller gets an empty prefix and runs the program as
  // itself.
  return Run(geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "", args, {});
}

}  // namespace e2e
