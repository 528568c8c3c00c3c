#pragma once
// An 8-bit-per-channel RGBA colour: the pixel type of textures and image files.

#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Pixel buffers are handed to the image codecs and the GPU as tightly packed RGBA bytes.
static_assert(sizeof(Rgba8) == 4 && alignof(Rgba8) == 1);

// One float channel to a byte: clamped to [0, 1] and rounded to the nearest of 0..255.
// NaN reads as 0 so that no input can produce an out-of-range conversion.
constexpr std::uint8_t ChannelToByte(float value) {
  if (!(value > 0.0f)) {
    return 0;
  }
  if (value >= 1.0f) {
    return 255;
  }
  return static_cast<std::uint8_t>(value * 255.0f + 0.5f);
}

constexpr float ByteToChannel(std::uint8_t value) { return static_cast<float>(value) / 255.0f; }

constexpr Rgba8 ToRgba8(const glm::vec4& colour) {
  return {ChannelToByte(colour.r), ChannelToByte(colour.g), ChannelToByte(colour.b), ChannelToByte(colour.a)};
}

constexpr glm::vec4 ToColor(Rgba8 colour) {
  return {ByteToChannel(colour.r), ByteToChannel(colour.g), ByteToChannel(colour.b), ByteToChannel(colour.a)};
}

}  // namespace engine
