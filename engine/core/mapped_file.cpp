/*
 * Opens a regular file and maps it read-only, falling back to reading it whole when mmap fails. A
 * non-null map_ marks the mapped case, which bytes() and the destructor go by.
 */
#include "engine/core/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace engine {

std::unique_ptr<MappedFile> MappedFile::Open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  // mmap rejects a length of zero, so empty files stop here along with folders and devices.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<MappedFile> file(new MappedFile);
  file->size_ = static_cast<std::size_t>(info.st_size);
  void* map = ::mmap(nullptr, file->size_, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (map != MAP_FAILED) {
    file->map_ = map;
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  file->read_.resize(file->size_);
  // A file that shrank since fstat gives a short read and so nullptr.
  if (!in.read(reinterpret_cast<char*>(file->read_.data()), static_cast<std::streamsize>(file->size_))) return nullptr;
  return file;
}

MappedFile::~MappedFile() {
  if (map_) ::munmap(map_, size_);
}

std::span<const unsigned char> MappedFile::bytes() const {
  if (map_) return {static_cast<const unsigned char*>(map_), size_};
  return read_;
}

}  // namespace engine
