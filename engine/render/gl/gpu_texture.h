#pragma once
// A GL texture holding one engine::Texture. Uncompressed formats go up as
// RGBA8 (the CPU copy is already RGBA bytes, RGB24 with opaque alpha);
// ETC2_RGBA8 goes up as its compressed blocks. Sampling repeats, so texture
// scale and offset tile.

#include <string>

#include <epoxy/gl.h>

namespace engine {
class Texture;
}  // namespace engine

namespace engine::gl {

class GpuTexture {
public:
  // Needs a current context. Starts as one opaque white texel, which is
  // what an untextured material samples.
  GpuTexture();
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  // Uploads the texture's current data. A texture without data (no pixels,
  // or released) leaves the white texel and returns false with a reason.
  bool Upload(const Texture& texture, std::string& error);
  void Bind(int unit) const;

  GLuint id() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

private:
  void UploadWhite();

  GLuint texture_ = 0;
  int width_ = 1;
  int height_ = 1;
};

}  // namespace engine::gl
