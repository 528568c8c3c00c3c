#pragma once
// Vertex and index buffers with their vertex array, in the one interleaved
// layout every built-in shader reads. Static meshes upload once per revision;
// geometry built each frame (trails, lines, particles, UI) re-uploads into
// the same buffers.

#include <cstdint>
#include <span>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/math.h"

namespace engine::gl {

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 0.0f, -1.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
};

// Vertices and triangles built on the CPU (each frame, for what moves).
struct Geometry {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

class GpuMesh {
public:
  // Needs a current context.
  GpuMesh();
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Replaces the contents. `dynamic` hints that it changes every frame.
  // Indices are read as triangles; a triangle with a corner at or beyond
  // vertices.size() is dropped, and Upload then returns false.
  bool Upload(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, bool dynamic = false);

  std::size_t vertexCount() const { return vertexCount_; }
  std::size_t indexCount() const { return indexCount_; }
  // Every triangle's three corners have the same normal (a mesh of flat
  // faces, such as a cube): the light is then the same across each face, so
  // lighting it per vertex is lighting it per pixel. Worked out for static
  // uploads only.
  bool flatFaces() const { return flatFaces_; }

  // Draws the triangles of indices [first, first + count), cut to what exists.
  void Draw(std::size_t first, std::size_t count) const;
  void Draw() const { Draw(0, indexCount_); }

private:
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ibo_ = 0;
  std::size_t vertexCount_ = 0;
  std::size_t indexCount_ = 0;
  bool flatFaces_ = false;
};

}  // namespace engine::gl
