#pragma once
// PNG and JPEG files to and from textures. Files store the top row first and textures the
// bottom row first; these functions flip rows both ways. Every failure, including a corrupt or
// truncated file, is a returned error: nothing here aborts or throws on bad data.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// The most memory one decoded picture may take (as 32-bit pixels): 64 MiB,
// a picture of 4096 x 4096.
inline constexpr std::uint64_t kMaxDecodedImageBytes = std::uint64_t{64} << 20;

// An 8-bit PNG: RGB for an RGB24 texture, RGBA for the other uncompressed formats. Empty (with
// the reason in *error when given) for a texture without pixel access or without pixels.
std::vector<std::uint8_t> EncodePng(const Texture& texture, std::string* error = nullptr);

// A baseline JPEG of the colour channels (JPEG has no alpha); quality is clamped to 1..100.
// Empty, with the reason in *error, when the texture cannot be encoded.
std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality, std::string* error = nullptr);

// Any PNG colour type, bit depth and interlacing. The texture is RGBA32 when the file has
// alpha (an alpha channel or a transparency chunk) and RGB24 otherwise. Pixel values are taken
// as stored: gamma and colour-profile chunks are not applied.
std::optional<Texture> DecodePng(std::span<const std::uint8_t> data, std::string* error = nullptr);

// Greyscale, YCbCr or RGB JPEGs, as an RGB24 texture. Data the library would only warn about
// (a premature end, corrupt entropy data) counts as an error too.
std::optional<Texture> DecodeJpeg(std::span<const std::uint8_t> data, std::string* error = nullptr);

// Decodes PNG or JPEG data, told apart by their signatures rather than by a file name.
std::optional<Texture> DecodeImage(std::span<const std::uint8_t> data, std::string* error = nullptr);

// What a picture's header says, read with the checks a decode makes before it makes any pixel
// (signature, header, size limits): the cheap way to know a file is a picture of this size.
// Damage further into the data shows only when the file is decoded.
struct ImageInfo {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;  // as DecodeImage would give it
};
std::optional<ImageInfo> ReadImageInfo(std::span<const std::uint8_t> data, std::string* error = nullptr);
// The same for a file; errors start with the path, as LoadImageFile's do.
std::optional<ImageInfo> ReadImageFileInfo(const std::filesystem::path& path, std::string* error = nullptr);

// Reads and decodes a PNG or JPEG file; the texture is named after the file's stem.
std::optional<Texture> LoadImageFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes the texture as a PNG file. The file is written beside the target and renamed over it,
// so a failed save never leaves a half-written image at the path.
bool SavePng(const std::filesystem::path& path, const Texture& texture, std::string* error = nullptr);

}  // namespace engine
