/*
 * Owns one GL texture object and fills it with either a single white texel or the data of a CPU
 * texture. The constructor starts with the white texel, and Upload returns to it when the data
 * does not have the size its format calls for. Both paths respecify the same texture object, so
 * id() stays the same while width_ and height_ follow the contents.
 */
#include "engine/render/gl/gpu_texture.h"

#include <cstdint>
#include <span>
#include <utility>

#include "engine/render/gl/mip_chain.h"
#include "engine/render/texture.h"

namespace engine::gl {

GpuTexture::GpuTexture() {
  glGenTextures(1, &texture_);
  UploadWhite();
}

GpuTexture::~GpuTexture() { glDeleteTextures(1, &texture_); }

void GpuTexture::UploadWhite() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Replaces the 2D binding of whichever unit is active and leaves it so; Upload does the same.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps, without which a texture of one level would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  width_ = 1;
  height_ = 1;
}

bool GpuTexture::Upload(const Texture& texture, std::string& error) {
  const auto data = texture.UploadData();
  const int w = texture.width();
  const int h = texture.height();
  const bool compressed = IsCompressedFormat(texture.format());
  // GL reads as many bytes as the sizes imply, so the data must match exactly: 16 x 8 uncompressed
  // pixels need 512 bytes.
  const std::size_t expected = compressed ? pixelByteCount(texture.format(), w, h)
                                          : static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
  if (w <= 0 || h <= 0 || data.size() != expected) {
    error = "texture \"" + texture.name() + "\" has no data to upload";
    UploadWhite();
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows of RGBA bytes are always 4-byte aligned; compressed data ignores it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  bool mipmaps = false;
  if (compressed) {
    // ETC2 with EAC alpha is part of every GL ES 3.0 implementation.
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA8_ETC2_EAC, w, h, 0, static_cast<GLsizei>(data.size()),
                           data.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    const int levels = texture.mipChain() ? texture.mipmapCount() : 1;
    mipmaps = levels > 1;
    // Made here rather than by glGenerateMipmap: see mip_chain.h.
    MipLevel level{w, h, {}};
    std::span<const std::uint8_t> pixels(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    for (int i = 1; i < levels; ++i) {
      // Each level is made from the one before it, not from the original: 8 x 4 gives 4 x 2, 2 x
      // 1, then 1 x 1.
      MipLevel next = HalveRgba8(pixels, level.width, level.height);
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.rgba.data());
      // From the second round on, `pixels` views the storage this move replaces, so it is pointed
      // at the new level before the next halving.
      level = std::move(next);
      pixels = level.rgba;
    }
  }
  // Only level 0 exists for a compressed texture, so it must not ask for more.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  width_ = w;
  height_ = h;
  return true;
}

void GpuTexture::Bind(int unit) const {
  // The unit stays active afterwards, so a later upload changes the binding of this unit.
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace engine::gl
