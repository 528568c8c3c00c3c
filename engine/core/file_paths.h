#pragma once
// Where a file really is, links followed: content names files inside its
// folder, and a link there must not lead a read anywhere else.

#include <filesystem>

namespace engine {

// The path with every link followed; empty when it does not exist.
std::filesystem::path RealPath(const std::filesystem::path& path);

// True when `file` exists and its real path lies inside `realFolder`, itself
// a real path (from RealPath, worked out once for many files).
bool RealPathInside(const std::filesystem::path& file, const std::filesystem::path& realFolder);

}  // namespace engine
