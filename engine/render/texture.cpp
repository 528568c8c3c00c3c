/*
 * Stores a texture's CPU data either as Rgba8 pixels or as compressed blocks, according to its
 * format. Pixels may be made late: reads and uploads go through MakePixels, which runs the source
 * when the pixels are absent, while writes to single pixels or raw bytes go through TakePixels,
 * which also ends the source. That is why const methods can fill or drop the mutable buffers.
 * Writes do not touch the revision; a backend learns of new contents only after Upload.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <bit>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kEtc2BlockSide = 4;
constexpr std::size_t kEtc2RgbaBlockBytes = 16;

int ClampSize(int size) { return std::clamp(size, 0, Texture::kMaxSize); }

// Compressed formats also land on 4 here, so callers must rule them out first.
std::size_t BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

}  // namespace

std::string_view TextureFormatName(TextureFormat format) { return EnumName(format); }

bool IsCompressedFormat(TextureFormat format) { return format == TextureFormat::ETC2_RGBA8; }

// Partial blocks count as whole ones: 5x5 in ETC2_RGBA8 is 2x2 blocks, 64 bytes. The same size in
// RGB24 is 75 bytes, as rows have no padding.
std::size_t pixelByteCount(TextureFormat format, int width, int height) {
  const auto w = static_cast<std::size_t>(ClampSize(width));
  const auto h = static_cast<std::size_t>(ClampSize(height));
  if (IsCompressedFormat(format)) {
    const std::size_t side = kEtc2BlockSide;
    return ((w + side - 1) / side) * ((h + side - 1) / side) * kEtc2RgbaBlockBytes;
  }
  return w * h * BytesPerPixel(format);
}

Texture::Texture(int width, int height, TextureFormat format, bool mipChain) {
  Reinitialize(width, height, format, mipChain);
}

int Texture::mipmapCount() const {
  if (!mipChain_) {
    return 1;
  }
  // The bit width of the larger side is the level count: 256x64 gives 9, for 256 down to 1. The 1
  // in the list keeps an empty texture at one level.
  const auto largest = static_cast<unsigned>(std::max({width_, height_, 1}));
  return static_cast<int>(std::bit_width(largest));
}

// May run the source, so the cheap refusals come first. A true result also means the size is not
// zero, which IndexOf relies on.
bool Texture::HasPixelAccess() const {
  if (!readable_ || IsCompressedFormat(format_)) {
    return false;
  }
  MakePixels();
  return !pixels_.empty();
}

void Texture::MakePixels() const {
  // Pixels already present win over the source, so it runs again only after they have been
  // dropped.
  if (!source_ || !pixels_.empty()) {
    return;
  }
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  std::vector<Rgba8> made;
  std::string error;
  if (!source_(made, error) || made.size() != count) {
    if (error.empty()) error = "its source made pixels of another size";
    Log::Error("Texture \"" + name_ + "\": " + error);
    // Black, as a new texture is, and not tried again every frame.
    made.assign(count, Stored(Rgba8{}));
    // With the source gone, the black pixels count as the only copy.
    source_ = nullptr;
  } else if (format_ == TextureFormat::RGB24) {
    for (Rgba8& p : made) p = Stored(p);
  }
  pixels_ = std::move(made);
}

// A write may change just one pixel, so the rest must be made before the source is let go.
void Texture::TakePixels() {
  if (!readable_) {
    return;  // the write is refused; the source stays
  }
  MakePixels();
  source_ = nullptr;
}

// Needs a width and height of at least 1, or the clamp range would be inverted. In a 4x3 texture
// (1, 2) is index 9, and (5, -1) clamps to (3, 0), index 3.
std::size_t Texture::IndexOf(int x, int y) const {
  const int cx = std::clamp(x, 0, width_ - 1);
  const int cy = std::clamp(y, 0, height_ - 1);
  return static_cast<std::size_t>(cx) + static_cast<std::size_t>(width_) * static_cast<std::size_t>(cy);
}

// Keeps the rule that RGB24 pixels in memory have alpha 255, so reads and uploads see them as
// opaque.
Rgba8 Texture::Stored(Rgba8 colour) const {
  if (format_ == TextureFormat::RGB24) {
    colour.a = 255;
  }
  return colour;
}

Rgba8 Texture::GetPixel(int x, int y) const {
  if (!HasPixelAccess()) {
    return {};
  }
  return pixels_[IndexOf(x, y)];
}

glm::vec4 Texture::GetPixelColor(int x, int y) const { return ToColor(GetPixel(x, y)); }

bool Texture::SetPixel(int x, int y, Rgba8 colour) {
  TakePixels();
  if (!HasPixelAccess()) {
    return false;
  }
  pixels_[IndexOf(x, y)] = Stored(colour);
  return true;
}

bool Texture::SetPixel(int x, int y, const glm::vec4& colour) { return SetPixel(x, y, ToRgba8(colour)); }

// The span views the texture's own storage, so it must not be used after a Reinitialize or
// ReleaseCpuCopy.
std::span<const Rgba8> Texture::pixels() const {
  if (!HasPixelAccess()) {
    return {};
  }
  return pixels_;
}

bool Texture::pixels(std::span<const Rgba8> pixels) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  // Checked before anything is touched, so a refused call keeps both the source and the old
  // pixels.
  if (!readable_ || IsCompressedFormat(format_) || pixels.size() != count) {
    return false;
  }
  // Every pixel is replaced, so none is made from the source first.
  source_ = nullptr;
  pixels_.resize(count);
  std::transform(pixels.begin(), pixels.end(), pixels_.begin(), [this](Rgba8 colour) { return Stored(colour); });
  return true;
}

void Texture::Reinitialize(int width, int height) { Reinitialize(width, height, format_, mipChain_); }

// Leaves only the buffer that suits the format filled, and drops any source, which was made for
// the old size.
void Texture::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  width_ = ClampSize(width);
  height_ = ClampSize(height);
  format_ = format;
  mipChain_ = mipChain;
  readable_ = true;
  source_ = nullptr;
  pixels_.clear();
  blocks_.clear();
  if (IsCompressedFormat(format_)) {
    blocks_.assign(pixelByteCount(format_, width_, height_), 0);
    pixels_.shrink_to_fit();
  } else {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Stored(Rgba8{}));
    blocks_.shrink_to_fit();
  }
}

void Texture::Reinitialize(int width, int height, TextureFormat format, bool mipChain, std::vector<Rgba8> pixels) {
  // The size checks come before the multiplication, so negative sides never reach the casts to
  // size_t.
  const bool fits = !IsCompressedFormat(format) && width == ClampSize(width) && height == ClampSize(height) &&
                    pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (!fits) {
    Reinitialize(width, height, format, mipChain);
    return;
  }
  width_ = width;
  height_ = height;
  format_ = format;
  mipChain_ = mipChain;
  readable_ = true;
  source_ = nullptr;
  pixels_ = std::move(pixels);
  blocks_ = {};
  // The supplied pixels may carry any alpha, so it is forced to opaque here.
  if (format_ == TextureFormat::RGB24) {
    for (Rgba8& p : pixels_) p = Stored(p);
  }
}

void Texture::ReinitializeFromSource(int width, int height, TextureFormat format, bool mipChain, PixelSource source) {
  // Resets the flags and empties both buffers at size 0, which avoids allocating a black image
  // that the source would replace.
  Reinitialize(0, 0, format, mipChain);
  if (IsCompressedFormat(format) || !source) {
    Reinitialize(width, height, format, mipChain);
    return;
  }
  // Set directly, leaving the pixels empty: that emptiness is what makes MakePixels call the
  // source later.
  width_ = ClampSize(width);
  height_ = ClampSize(height);
  source_ = std::move(source);
}

// Pixels already held stay in use; the source is called only once they are gone. An empty function
// removes the current source.
void Texture::SetPixelSource(PixelSource source) {
  if (!IsCompressedFormat(format_)) source_ = std::move(source);
}

std::vector<std::uint8_t> Texture::pixelBytes() const {
  if (!readable_) {
    return {};
  }
  MakePixels();
  if (IsCompressedFormat(format_)) {
    return blocks_;
  }
  std::vector<std::uint8_t> data;
  data.reserve(pixelByteCount(format_, width_, height_));
  for (const Rgba8& p : pixels_) {
    // A pixel with r, g, b, a of 10, 20, 30, 40 is written as 40, 10, 20, 30 for ARGB32 and as 10,
    // 20, 30 for RGB24.
    switch (format_) {
      case TextureFormat::ARGB32: data.insert(data.end(), {p.a, p.r, p.g, p.b}); break;
      case TextureFormat::RGB24: data.insert(data.end(), {p.r, p.g, p.b}); break;
      default: data.insert(data.end(), {p.r, p.g, p.b, p.a}); break;
    }
  }
  return data;
}

bool Texture::SetPixelBytes(std::span<const std::uint8_t> data) {
  // Besides ending the source, this brings the pixels to their full count, which the loop below
  // uses as its bound.
  TakePixels();
  if (!readable_ || data.size() != pixelByteCount(format_, width_, height_)) {
    return false;
  }
  if (IsCompressedFormat(format_)) {
    blocks_.assign(data.begin(), data.end());
    return true;
  }
  const std::size_t stride = BytesPerPixel(format_);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // Pixel i starts at byte i * stride, so pixel 2 of an RGB24 image begins at byte 6. The size
    // check above keeps the last read inside the data.
    const std::uint8_t* q = data.data() + i * stride;
    switch (format_) {
      case TextureFormat::ARGB32: pixels_[i] = {q[1], q[2], q[3], q[0]}; break;
      case TextureFormat::RGB24: pixels_[i] = {q[0], q[1], q[2], 255}; break;
      default: pixels_[i] = {q[0], q[1], q[2], q[3]}; break;
    }
  }
  return true;
}

// Only a Reinitialize call makes the texture readable again.
void Texture::Upload(bool makeNoLongerReadable) {
  ++revision_;
  if (makeNoLongerReadable) {
    readable_ = false;
  }
}

// Ignores the readable flag, so data is still there for the upload that follows Upload(true).
// RGB24 also goes out as 4 bytes per pixel: 2x2 gives 16 bytes here but 12 from pixelBytes.
std::span<const std::byte> Texture::UploadData() const {
  MakePixels();
  if (IsCompressedFormat(format_)) {
    return std::as_bytes(std::span<const std::uint8_t>(blocks_));
  }
  return std::as_bytes(std::span<const Rgba8>(pixels_));
}

// Afterwards UploadData makes the pixels again if there is a source; a non-readable texture
// without one returns an empty span.
void Texture::ReleaseCpuCopy() const {
  if (!readable_ || source_) {
    pixels_ = {};
    blocks_ = {};
  }
}

}  // namespace engine
