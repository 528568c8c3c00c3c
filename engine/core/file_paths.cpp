/*
 * Resolves links through the file system, then tests containment on the resolved paths.
 */
#include "engine/core/file_paths.h"

#include <system_error>

namespace engine {

std::filesystem::path RealPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(path, ec);
  return ec ? std::filesystem::path() : real;
}

bool RealPathInside(const std::filesystem::path& file, const std::filesystem::path& realFolder) {
  // With no parts to compare, an empty folder would accept every existing file.
  if (realFolder.empty()) return false;
  const std::filesystem::path real = RealPath(file);
  if (real.empty()) return false;
  // Compared part by part, so "content2/x" is not taken as inside "content".
  auto r = real.begin();
  for (auto b = realFolder.begin(); b != realFolder.end(); ++b, ++r) {
    // A trailing slash yields an empty last part, which would fail the comparison.
    if (b->empty()) continue;
    if (r == real.end() || *r != *b) return false;
  }
  return true;
}

}  // namespace engine
