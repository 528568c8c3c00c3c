#pragma once
// Where the game keeps the player's progress.

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/slicefield when that is an absolute path, else
// $HOME/.local/share/slicefield (the account's home folder when HOME is unset).
// As a last resort, "slicefield" under the working folder.
std::filesystem::path DefaultSaveDir();

// saveDir / "progress.sqlite".
std::filesystem::path SaveFilePath(const std::filesystem::path& saveDir);

}  // namespace engine
