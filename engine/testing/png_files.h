#pragma once
// PNG files made for tests without a texture behind them, such as pictures
// far larger than their files.

#include <cstdint>
#include <vector>

namespace engine::testing {

// A black 1-bit greyscale PNG of width x height pixels: a few dozen KiB for
// a picture that decodes to gigabytes.
std::vector<std::uint8_t> BlankOneBitPng(std::uint32_t width, std::uint32_t height);

}  // namespace engine::testing
