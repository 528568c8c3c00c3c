#pragma once
// The id of an animator state or parameter name: the 32-bit FNV-1a hash of
// its UTF-8 bytes (offset basis 2166136261, prime 16777619), read as a
// signed 32-bit integer. Stable across runs and platforms, so ids can be
// computed once and kept in class-wide constants.

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int AnimatorNameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

}  // namespace engine
