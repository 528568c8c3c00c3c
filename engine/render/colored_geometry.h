#pragma once
// Triangles with a colour and a uv per vertex, in world space: what trails,
// lines and particles are drawn with. One interleaved vertex array and a
// triangle index list, wound as in mesh.h (front faces toward the viewer).

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct ColoredVertex {
  Vec3 position{0.0f};
  Color color{1.0f};
  Vec2 uv{0.0f};
};

struct ColoredGeometry {
  std::vector<ColoredVertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace engine
