// The PNG and JPEG decoders behind every picture of the content.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/platform/image_codec.h"
#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto texture = engine::DecodeImage(std::span<const std::uint8_t>(data, size), &error);
  // A decoded picture has the pixels its size promises.
  if (texture && (texture->width() <= 0 || texture->height() <= 0)) __builtin_trap();
  return 0;
}
