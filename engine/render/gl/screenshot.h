#pragma once
// The renderer's last frame as a texture or a PNG file.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/texture.h"

namespace engine::gl {

class GlRenderer;

class Screenshot {
public:
  // The last frame, bottom row first, RGBA32 without a mip chain; nullopt
  // before the first frame was drawn.
  static std::optional<Texture> Capture(const GlRenderer& renderer);
  // Writes the last frame as a PNG (replacing the file only once it is
  // whole). False, with the reason in *error when given, before the first
  // frame or when the file cannot be written.
  static bool Save(const GlRenderer& renderer, const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace engine::gl
