/*
 * Owns a vertex array with its vertex and index buffers, fills them from CPU data and draws ranges
 * of them as triangles. The constructor records the attribute layout once, so an upload replaces
 * only buffer contents and a draw needs just the vertex array bound. Upload stores the index count
 * left after filtering, and Draw cuts its range to that count.
 */
#include "engine/render/gl/gpu_mesh.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/render/gl/shader_program.h"

namespace engine::gl {
namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Indices in range, read as whole triangles.
bool HasFlatFaces(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
  // One or two indices left over at the end are ignored: with 7 indices, t takes 0 and 3.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3& n = vertices[indices[t]].normal;
    if (vertices[indices[t + 1]].normal != n || vertices[indices[t + 2]].normal != n) return false;
  }
  return true;
}

}  // namespace

GpuMesh::GpuMesh() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  // Must be bound before the attribute calls, since each glVertexAttribPointer captures the buffer
  // bound here at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is part of the vertex array's state.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPositionSlot);
  glVertexAttribPointer(kPositionSlot, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormalSlot);
  glVertexAttribPointer(kNormalSlot, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUvSlot);
  glVertexAttribPointer(kUvSlot, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(kColorSlot);
  glVertexAttribPointer(kColorSlot, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

bool GpuMesh::Upload(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, bool dynamic) {
  const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  const bool allInRange =
      std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
  // Declared outside the branch because `indices` may view it until the end of the function.
  std::vector<std::uint32_t> kept;
  if (!allInRange) {
    // Whole triangles only: one bad corner drops its triangle, so nothing
    // the GPU reads lies outside the buffer.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
      if (indices[t] < vertices.size() && indices[t + 1] < vertices.size() && indices[t + 2] < vertices.size())
        kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
    indices = kept;
  }
  glBindVertexArray(vao_);
  // This binding is not part of the vertex array's state, so it is made again; the index buffer
  // comes with vao_.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
  glBindVertexArray(0);
  vertexCount_ = vertices.size();
  indexCount_ = indices.size();
  // HasFlatFaces is true for no triangles at all, so an empty mesh is ruled out first. It also
  // reads vertices unchecked, which the filtering above allows.
  flatFaces_ = !dynamic && !indices.empty() && HasFlatFaces(vertices, indices);
  return allInRange;
}

void GpuMesh::Draw(std::size_t first, std::size_t count) const {
  // Keeps the unsigned subtraction below from wrapping. With 36 indices, first 30 and count 12
  // draws 6.
  if (first >= indexCount_) return;
  count = std::min(count, indexCount_ - first);
  if (count == 0) return;
  glBindVertexArray(vao_);
  // With an index buffer bound, the last argument is a byte offset into it: first 30 gives 120.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, Offset(first * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

}  // namespace engine::gl
