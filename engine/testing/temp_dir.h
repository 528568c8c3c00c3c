#pragma once
// A fresh folder for one test under the system's temporary folder (mkdtemp,
// so no two tests or runs share one), removed with all it holds when the
// object goes. Making it or writing into it either works or throws
// std::runtime_error naming the path, so no test goes on in a folder it does
// not have.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {

class TempDir {
public:
  // `tag` goes into the folder's name ("slicefield-TAG-XXXXXX").
  explicit TempDir(std::string_view tag = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Stands for its path wherever one is taken.
  operator const std::filesystem::path&() const { return path_; }
  // path() / relative.
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  // Writes `bytes` to path() / relative, making the folders on the way;
  // returns the file's path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
