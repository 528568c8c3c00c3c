#include "engine/platform/save_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kFolderName = "slicefield";

// The variable's value when it is an absolute path; relative values are
// ignored, as the XDG rules ask, so the save never depends on the working folder.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeDir() {
  std::filesystem::path home = AbsoluteFromEnvironment("HOME");
  if (!home.empty()) return home;
  if (const passwd* account = getpwuid(getuid()); account != nullptr && account->pw_dir != nullptr) {
    std::filesystem::path accountHome(account->pw_dir);
    if (accountHome.is_absolute()) return accountHome;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultSaveDir() {
  if (std::filesystem::path data = AbsoluteFromEnvironment("XDG_DATA_HOME"); !data.empty()) return data / kFolderName;
  if (std::filesystem::path home = HomeDir(); !home.empty()) return home / ".local" / "share" / kFolderName;
  return std::filesystem::path(kFolderName);
}

std::filesystem::path SaveFilePath(const std::filesystem::path& saveDir) { return saveDir / "progress.sqlite"; }

}  // namespace engine
