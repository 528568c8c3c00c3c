/*
 * Creates an offscreen framebuffer from a colour and a depth or stencil renderbuffer, and copies
 * its pixels back to the CPU for textures and render targets. Create and ReadBack put back the
 * framebuffer binding they change, so the caller's target stays bound, while Bind leaves its own
 * in place. Both ReadInto overloads go through ReadBack.
 */
#include "engine/render/gl/framebuffer.h"

#include <algorithm>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine::gl {
namespace {

// Beyond what GL ES 3.0 guarantees a driver may refuse; asking is harmless.
constexpr int kMaxSide = 16384;

// Every framebuffer has a stencil buffer: outlines mask the object with it.
GLenum DepthStencilFormat(int depthBits) {
  // A request is rounded up to the next format: 16 bits get 24, and 25 or more get 32-bit float.
  // None leaves only the stencil.
  if (depthBits <= 0) return GL_STENCIL_INDEX8;
  if (depthBits <= 24) return GL_DEPTH24_STENCIL8;
  return GL_DEPTH32F_STENCIL8;
}

std::string StatusText(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "an attachment is incomplete";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "it has no attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "its attachments differ in size";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "the driver does not support its formats";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "its attachments differ in samples";
    default: return "its status is " + std::to_string(status);
  }
}

}  // namespace

std::unique_ptr<Framebuffer> Framebuffer::Create(int width, int height, int depthBits, std::string& error) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error = "a framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " pixels cannot be made";
    return nullptr;
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

  // Owned from here on, so returning early on an incomplete framebuffer runs the destructor, which
  // deletes the GL objects made so far.
  std::unique_ptr<Framebuffer> fb(new Framebuffer());
  fb->width_ = width;
  fb->height_ = height;
  fb->depthBits_ = std::max(depthBits, 0);
  glGenFramebuffers(1, &fb->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, fb->framebuffer_);

  glGenRenderbuffers(1, &fb->color_);
  glBindRenderbuffer(GL_RENDERBUFFER, fb->color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb->color_);

  glGenRenderbuffers(1, &fb->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, fb->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, DepthStencilFormat(fb->depthBits_), width, height);
  // The attachment point has to suit the format: a stencil-only buffer has no depth part, so
  // attaching it as depth-stencil would make the framebuffer incomplete.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, fb->depthBits_ > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_STENCIL_ATTACHMENT,
                            GL_RENDERBUFFER, fb->depth_);
  // Asks about whatever is bound, so it has to come before the previous binding returns.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "a framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels is incomplete: " + StatusText(status);
    return nullptr;
  }
  return fb;
}

Framebuffer::~Framebuffer() {
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
}

void Framebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

std::vector<Rgba8> Framebuffer::ReadBack() const {
  std::vector<Rgba8> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows of four-byte pixels are already multiples of 4, so GL adds no padding and the rows fill
  // the vector tightly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  return pixels;
}

// Loose pixels do not fit a block-compressed format, so such a texture becomes RGBA32; others keep
// their format. A readable, uncompressed texture of the right size skips Reinitialize, so repeated
// reads only replace its pixels.
void StorePixels(std::span<const Rgba8> pixels, int width, int height, Texture& texture) {
  if (texture.width() != width || texture.height() != height || !texture.isReadable() ||
      IsCompressedFormat(texture.format())) {
    const TextureFormat format = IsCompressedFormat(texture.format()) ? TextureFormat::RGBA32 : texture.format();
    texture.Reinitialize(width, height, format, texture.mipChain());
  }
  texture.pixels(pixels);
  texture.Upload();
}

void Framebuffer::ReadInto(Texture& texture) const { StorePixels(ReadBack(), width_, height_, texture); }

bool Framebuffer::ReadInto(RenderTarget& target) const {
  // std::copy does not check the room at its destination, so sizes must match first; on a mismatch
  // the target is left untouched.
  if (target.width() != width_ || target.height() != height_) return false;
  const std::vector<Rgba8> pixels = ReadBack();
  std::copy(pixels.begin(), pixels.end(), target.pixels().begin());
  return true;
}

}  // namespace engine::gl
