/*
 * Turns the renderer's last frame into a texture, which Save passes on to the PNG encoder.
 */
#include "engine/render/gl/screenshot.h"

#include "engine/platform/image_codec.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine::gl {

std::optional<Texture> Screenshot::Capture(const GlRenderer& renderer) {
  Texture texture(1, 1, TextureFormat::RGBA32, false);
  if (!renderer.ReadFrame(texture)) return std::nullopt;
  texture.name("Screenshot");
  return texture;
}

bool Screenshot::Save(const GlRenderer& renderer, const std::filesystem::path& path, std::string* error) {
  const std::optional<Texture> frame = Capture(renderer);
  if (!frame) {
    // Capture reports only that it failed, so readableFrames tells the two causes apart.
    if (error)
      *error = renderer.readableFrames() ? "no frame has been drawn yet"
                                         : "the renderer was not asked to keep its frames readable";
    return false;
  }
  // From here on SavePng supplies the result and the error text.
  return SavePng(path, *frame, error);
}

}  // namespace engine::gl
