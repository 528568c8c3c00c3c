/*
 * Makes a uniquely named folder, writes test files into it and deletes it on destruction. Setup
 * and write failures throw, while cleanup failures are ignored.
 */
#include "engine/testing/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace engine::testing {

TempDir::TempDir(std::string_view tag) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) throw std::runtime_error("no temporary folder: " + ec.message());
  // mkdtemp replaces the X's in place, so this string must be writable and afterwards holds the
  // real path.
  std::string pattern = (base / ("slicefield-" + std::string(tag) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("couldn't make a folder like " + pattern + ": " + std::strerror(errno));
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative, std::string_view bytes) const {
  std::filesystem::path file = path_ / relative;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) throw std::runtime_error("couldn't make " + file.parent_path().string() + ": " + ec.message());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the check below also catches a write that fails only then.
  out.close();
  if (!out) throw std::runtime_error("couldn't write " + file.string());
  return file;
}

}  // namespace engine::testing
