#pragma once
// A file's bytes, read-only, mapped into memory where the system can: the
// pages are the file's own, read in when first touched and given back under
// pressure, so a large file of which little is read (a font, whose glyphs
// are looked up one by one) costs what is read of it, and nothing of the
// heap. Where it cannot be mapped it is read instead.

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class MappedFile {
public:
  // nullptr when the file cannot be opened or is empty.
  static std::unique_ptr<MappedFile> Open(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const unsigned char> bytes() const;
  // False when the bytes were read onto the heap instead.
  bool mapped() const { return map_ != nullptr; }

private:
  MappedFile() = default;

  void* map_ = nullptr;
  std::size_t size_ = 0;
  std::vector<unsigned char> read_;
};

}  // namespace engine
