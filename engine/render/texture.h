#pragma once
// A 2D texture as the CPU sees it: a pixel image plus the format it is meant to have on the
// GPU. The renderer uploads it when its revision changes; nothing here talks to the GPU.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/enum_names.h"
#include "engine/core/instance_id.h"
#include "engine/render/rgba8.h"

namespace engine {

enum class TextureFormat {
  RGBA32,      // 8-bit red, green, blue, alpha
  ARGB32,      // 8-bit alpha, red, green, blue
  RGB24,       // 8-bit red, green, blue; no alpha channel, which reads as opaque
  ETC2_RGBA8,  // ETC2 colour with EAC alpha: 16 bytes per 4x4 block
};

// The format's name as text: "RGBA32", "ARGB32", "RGB24", "ETC2_RGBA8".
std::string_view TextureFormatName(TextureFormat format);

// Block-compressed formats keep their data as blocks and have no per-pixel access.
bool IsCompressedFormat(TextureFormat format);

// Bytes of raw data a width x height texture of this format holds (see pixelBytes).
std::size_t pixelByteCount(TextureFormat format, int width, int height);

// Makes a texture's pixels again, width * height of them bottom row first: a content picture
// decodes its file, a label rasterises its text. False, with the reason, when it cannot.
using PixelSource = std::function<bool(std::vector<Rgba8>& pixels, std::string& error)>;

// Pixel (x, y) sits at index x + width * y, with row 0 at the bottom of the image, matching
// screen space whose origin is bottom-left. Image files store the top row first; the codecs
// flip rows on the way in and out.
//
// Out-of-range coordinates are clamped to the nearest edge pixel, as a clamped texture sample
// would be, for reads and writes alike. Operations that cannot apply (a texture with no pixels,
// a compressed texture, a texture made non-readable by Upload) read transparent black and refuse
// writes by returning false; none of them is undefined.
//
// A texture with a pixel source keeps its pixels only while something needs them: they are
// made by the source when first read or uploaded, and ReleaseCpuCopy may drop them again (a
// backend does once they are on the GPU). Writing any pixel ends the source: the texture's
// pixels are then the only copy and are kept. A source that fails logs why and leaves the
// pixels black, as a new texture's are.
class Texture {
public:
  // The largest side a texture may have; larger requests are clamped to it, negative ones to 0.
  static constexpr int kMaxSize = 16384;

  Texture() = default;
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }
  // 1 without a mip chain, otherwise one level per halving of the larger side down to 1.
  int mipmapCount() const;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }

  // True while the CPU copy of the texture's data is kept (see Upload).
  bool isReadable() const { return readable_; }

  Rgba8 GetPixel(int x, int y) const;
  glm::vec4 GetPixelColor(int x, int y) const;
  // An RGB24 texture stores alpha as 255 whatever the colour's alpha.
  bool SetPixel(int x, int y, Rgba8 colour);
  // Channels are clamped to [0, 1] and rounded to bytes.
  bool SetPixel(int x, int y, const glm::vec4& colour);

  // All pixels, bottom row first; empty when the texture has no pixel access.
  std::span<const Rgba8> pixels() const;
  // Replaces every pixel; refused (nothing changes) unless the span holds width * height pixels.
  bool pixels(std::span<const Rgba8> pixels);

  // Gives the texture a new size (and format), every pixel transparent black (opaque black for
  // RGB24), readable again. The name and revision are kept; call Upload to upload.
  void Reinitialize(int width, int height);
  void Reinitialize(int width, int height, TextureFormat format, bool mipChain);
  // The same with these pixels (bottom row first) in place of black, for an uncompressed
  // format: the texture takes the vector's storage, so a decoder's or rasteriser's image is not
  // held twice. Pixels of another count than width * height leave every pixel black as above.
  void Reinitialize(int width, int height, TextureFormat format, bool mipChain, std::vector<Rgba8> pixels);
  // The same size and format with no pixel made yet: the source makes them when first needed
  // (uncompressed formats only; a compressed one is made black as above).
  void ReinitializeFromSource(int width, int height, TextureFormat format, bool mipChain, PixelSource source);
  // Says the current pixels can be made again by this source, so that they may be dropped.
  void SetPixelSource(PixelSource source);
  bool hasPixelSource() const { return static_cast<bool>(source_); }
  // True while the CPU copy of the pixels (or blocks) is in memory.
  bool holdsPixels() const { return !pixels_.empty() || !blocks_.empty(); }

  // The data in the format's own byte layout: 4 bytes per pixel in r, g, b, a order for RGBA32
  // and a, r, g, b for ARGB32; 3 bytes r, g, b for RGB24; the compressed blocks for ETC2_RGBA8
  // (zeroed until loaded). Rows bottom first. Empty once the texture is no longer readable.
  std::vector<std::uint8_t> pixelBytes() const;
  // The reverse of pixelBytes; refused unless the size is exactly pixelByteCount.
  bool SetPixelBytes(std::span<const std::uint8_t> data);

  // Marks the current contents as the ones to upload: the revision goes up by one. With
  // makeNoLongerReadable pixel access ends at once; the data stays for the coming upload.
  void Upload(bool makeNoLongerReadable = false);
  // 0 until the first Upload; a backend uploads when this differs from what it uploaded last.
  std::uint64_t revision() const { return revision_; }
  // Unique to this texture object for the run (see instance_id.h).
  std::uint64_t instanceId() const { return instanceId_.value(); }

  // For GPU backends, readable or not: uncompressed formats as RGBA bytes, 4 per pixel, bottom
  // row first (the format tag says how to upload them); ETC2_RGBA8 as its blocks.
  std::span<const std::byte> UploadData() const;
  // A backend calls this after an upload. The CPU copy is dropped when nobody can read it any
  // more (a non-readable texture) or when the pixel source can make it again; other textures
  // keep their data. The pixels are a cache of the source here, so this is const.
  void ReleaseCpuCopy() const;

private:
  bool HasPixelAccess() const;
  // Makes the pixels from the source if they were dropped or never made.
  void MakePixels() const;
  // Before a write: the pixels are made, and from now on the only copy.
  void TakePixels();
  std::size_t IndexOf(int x, int y) const;
  Rgba8 Stored(Rgba8 colour) const;

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = true;
  bool readable_ = true;
  std::string name_;
  mutable std::vector<Rgba8> pixels_;
  // The block data of a compressed format; uncompressed formats keep pixels_ instead.
  mutable std::vector<std::uint8_t> blocks_;
  mutable PixelSource source_;
  std::uint64_t revision_ = 0;
  InstanceId instanceId_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextureFormat, RGBA32, ARGB32, RGB24, ETC2_RGBA8);
