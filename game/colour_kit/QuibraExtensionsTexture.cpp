/*
 * Encodes textures to bytes, tests them for transparency and captures a camera's view as a
 * texture. The pixel format decides the path in Encode and lets HasAlpha answer early.
 * TakeScreenshot lends the camera a temporary target, draws through RenderOnce, reads the pixels
 * back and then restores the old target.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/image_codec.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace {

constexpr int kJpegQuality = 80;

bool IsUncompressed32BitRgba(engine::TextureFormat format) {
  return format == engine::TextureFormat::RGBA32 || format == engine::TextureFormat::ARGB32;
}

// Draws this camera alone, now, with everything the world's render system has
// visible. A backend called outside the frame's draw stage draws only the
// cameras it is given, into their targets.
void RenderOnce(engine::Camera& camera) {
  auto* system = camera.world().Service<engine::RenderSystem>();
  // Without a render system or backend nothing is drawn, and the caller is not told.
  if (system == nullptr || system->backend() == nullptr) {
    return;
  }
  engine::DrawList list = system->BuildDrawList();
  // Replaces the list's cameras, so that no other camera draws in this pass.
  list.cameras = {&camera};
  system->backend()->Draw(list);
}

}  // namespace

std::vector<std::uint8_t> QuibraExtensions::Encode(const engine::Texture& texture) {
  if (IsUncompressed32BitRgba(texture.format())) {
    return engine::EncodePng(texture);
  }
  engine::Log::Info("texture.format = " + std::string(engine::TextureFormatName(texture.format())));
  // These bytes are returned as stored, with no image file header, so a reader must know the size
  // and format already.
  if (texture.format() == engine::TextureFormat::ETC2_RGBA8) {
    return texture.pixelBytes();
  }
  return engine::EncodeJpeg(texture, kJpegQuality);
}

bool QuibraExtensions::HasAlpha(const engine::Texture& texture) {
  if (!IsUncompressed32BitRgba(texture.format())) {
    return false;
  }
  // count > 0.001 * width * height, kept in integers so the boundary is exact.
  const auto pixelCount = static_cast<std::uint64_t>(texture.width()) * static_cast<std::uint64_t>(texture.height());
  std::uint64_t translucent = 0;
  for (const engine::Rgba8& pixel : texture.pixels()) {
    // Only pixels that are not fully opaque are counted. For 100 x 100 pixels, 10 give 10000,
    // which is not above 10000; the 11th returns true.
    if (pixel.a != 255 && ++translucent * 1000 > pixelCount) {
      return true;
    }
  }
  return false;
}

engine::Texture QuibraExtensions::TakeScreenshot(engine::Camera& camera, int res) {
  // Keeps the old target alive while the camera points at the temporary one.
  std::shared_ptr<engine::RenderTarget> previous = camera.targetTexture();
  auto target = std::make_shared<engine::RenderTarget>(res, res, 24);
  camera.targetTexture(target);
  engine::Texture texture(res, res, engine::TextureFormat::RGBA32, false);
  RenderOnce(camera);
  // Must follow the draw, as it copies what the target holds at this moment.
  texture.pixels(target->pixels());
  texture.Upload();
  camera.targetTexture(std::move(previous));
  return texture;
}
