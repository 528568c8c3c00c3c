/*
 * Checks that a mapped file shows exactly the bytes on disk, and that a path without any content
 * to map gives null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/mapped_file.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

TEST(MappedFile, GivesTheFilesBytesOrNothing) {
  const testing::TempDir dir{"mapped"};
  // The length 7 is explicit because the first byte is zero, which would otherwise end the string
  // at once.
  const std::string bytes = std::string("\0\1\2font", 7) + std::string(70000, 'x') + "end";
  std::ofstream(dir.path() / "font.ttf", std::ios::binary) << bytes;
  std::ofstream(dir.path() / "empty.ttf", std::ios::binary);
  std::filesystem::create_directory(dir.path() / "folder.ttf");

  const auto file = MappedFile::Open(dir.path() / "font.ttf");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->mapped());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->bytes().data()), file->bytes().size()), bytes);

  // An empty file, a folder and a missing path all end in null, not in an exception.
  for (const char* nothing : {"empty.ttf", "folder.ttf", "missing.ttf"}) {
    SCOPED_TRACE(nothing);
    EXPECT_EQ(MappedFile::Open(dir.path() / nothing), nullptr);
  }
}

}  // namespace
}  // namespace engine
