#pragma once
// An offscreen framebuffer: an RGBA8 colour texture, a depth buffer when
// asked for, and an 8-bit stencil buffer. Cameras with a render target draw into one; the renderer
// also draws the screen's frame into one, so the last frame can be read
// back after it was presented.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/rgba8.h"

namespace engine {
class RenderTarget;
class Texture;
}  // namespace engine

namespace engine::gl {

// Gives the texture the pixels (width x height, bottom row first) and
// applies it; it is resized first when its size differs, made readable
// again, and a compressed one becomes RGBA32.
void StorePixels(std::span<const Rgba8> pixels, int width, int height, Texture& texture);

class Framebuffer {
public:
  // Needs a current context. depthBits: 0 for no depth buffer, up to 24
  // gives a 24-bit one, more a 32-bit float one. nullptr, with the reason
  // in `error`, for an empty size or an incomplete framebuffer.
  static std::unique_ptr<Framebuffer> Create(int width, int height, int depthBits, std::string& error);
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  GLuint id() const { return framebuffer_; }

  // Binds it for drawing and reading.
  void Bind() const;

  // Every pixel, bottom row first (GL's order, and Texture's: no flip).
  std::vector<Rgba8> ReadBack() const;
  // StorePixels of every pixel.
  void ReadInto(Texture& texture) const;
  // Fills the target's pixels; false when its size differs.
  bool ReadInto(RenderTarget& target) const;

private:
  Framebuffer() = default;

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  int depthBits_ = 0;
};

}  // namespace engine::gl
