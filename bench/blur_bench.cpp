// The kit's box blur: the summed-area table against the direct walk over every
// window pixel that it must match byte for byte.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "game/colour_kit/QuibraExtensions.h"

namespace {

engine::Texture NoiseImage(int side) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<engine::Rgba8> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (engine::Rgba8& p : pixels) {
    p = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
         static_cast<std::uint8_t>(byte(rng)), 255};
  }
  engine::Texture image(side, side, engine::TextureFormat::RGBA32, false);
  image.pixels(pixels);
  return image;
}

void BM_Blur(benchmark::State& state) {
  const engine::Texture image = NoiseImage(static_cast<int>(state.range(0)));
  const int blurSize = static_cast<int>(state.range(1));
  for (auto _ : state) {
    engine::Texture blurred = QuibraExtensions::Blur(image, blurSize);
    benchmark::DoNotOptimize(blurred);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_BlurDirect(benchmark::State& state) {
  const engine::Texture image = NoiseImage(static_cast<int>(state.range(0)));
  const int blurSize = static_cast<int>(state.range(1));
  for (auto _ : state) {
    engine::Texture blurred = QuibraExtensions::BlurDirect(image, blurSize);
    benchmark::DoNotOptimize(blurred);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

}  // namespace

// 256 x 256 pixels, blurSize 8 (the default: up to 256 reads per pixel for the direct walk).
BENCHMARK(BM_Blur)->Args({256, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurDirect)->Args({256, 8})->Unit(benchmark::kMillisecond);
