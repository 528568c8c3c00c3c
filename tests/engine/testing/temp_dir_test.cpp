/*
 * Checks that temporary directories made with the same prefix are distinct and start empty, that
 * writing creates parent folders, and that destruction removes everything.
 */
#include "engine/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TempDir, EachIsFreshAndGoesWithAllItHolds) {
  fs::path kept;
  {
    const engine::testing::TempDir a{"probe"};
    const engine::testing::TempDir b{"probe"};
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    const fs::path file = a.Write("nested/deeper/note.txt", "hello");
    EXPECT_EQ(file, a / "nested/deeper/note.txt");
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "hello");
    // Copied out so that the path can still be tested after the inner scope has destroyed both
    // directories.
    kept = a.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TempDir, AWriteThatCannotHappenThrows) {
  const engine::testing::TempDir dir{"probe"};
  // Puts a plain file at the name the next write needs as a folder.
  dir.Write("file", "x");
  EXPECT_THROW(dir.Write("file/inside", "y"), std::runtime_error) << "a file stands where a folder would go";
}

}  // namespace
