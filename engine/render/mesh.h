#pragma once
// A triangle mesh as the CPU keeps it: per-vertex arrays in the layout a GPU
// buffer wants (positions, normals, uvs, colours), a triangle index list and
// optional blend shapes (named position and normal offsets per vertex).
//
// Conventions, shared by every mesh the engine makes or loads:
//   - positions and normals are in the node's local space (y up, +z forward,
//     +x right, left-handed);
//   - a triangle's front face winds clockwise when seen from the front, so
//     cross(b - a, c - a) points out of the front face, along its normal;
//   - uv (0, 0) is the bottom-left of a texture, matching Texture rows;
//   - colours multiply the material's colour; a mesh without colours is
//     drawn as if every vertex were white.
// Every change raises revision(), so a backend uploads again only when it moved.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance_id.h"
#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace engine {

struct BlendShape {
  std::string name;
  // One offset per vertex, added at full weight (100).
  std::vector<Vec3> deltaVertices;
  // Empty, or one offset per vertex.
  std::vector<Vec3> deltaNormals;
};

class Mesh {
public:
  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  // Replaces the positions and recomputes the bounds. A different vertex count
  // drops the other per-vertex arrays, the triangles and the blend shapes,
  // which no longer fit.
  void vertices(std::vector<Vec3> positions);

  // Each of these is refused (false, an error logged, nothing changed) unless
  // the array is empty or holds one entry per vertex.
  const std::vector<Vec3>& normals() const { return normals_; }
  bool normals(std::vector<Vec3> values);
  const std::vector<Vec2>& uv() const { return uv_; }
  bool uv(std::vector<Vec2> values);
  const std::vector<Color>& colors() const { return colors_; }
  bool colors(std::vector<Color> values);

  // Three indices per triangle. Refused (false, an error logged) unless the
  // count is a multiple of 3 and every index names a vertex.
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  bool triangles(std::vector<std::uint32_t> indices);
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // Refused (false, an error logged) when the name is empty or taken, or the
  // offsets do not match the vertex count.
  bool AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices, std::vector<Vec3> deltaNormals = {});
  // nullptr out of range.
  const BlendShape* GetBlendShape(int index) const;
  // Empty out of range.
  std::string_view GetBlendShapeName(int index) const;
  // -1 when no shape has the name.
  int GetBlendShapeIndex(std::string_view shapeName) const;

  // The box around every vertex; zero size at the origin for an empty mesh.
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Every vertex gets the normalised sum of the area-weighted normals of the
  // triangles that use it; a vertex no triangle uses gets +y.
  void RecalculateNormals();

  void Clear();

  std::uint64_t revision() const { return revision_; }
  // Unique to this mesh object for the run (see instance_id.h).
  std::uint64_t instanceId() const { return instanceId_.value(); }

private:
  bool FitsVertices(std::size_t count, std::string_view what) const;

  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  std::vector<BlendShape> blendShapes_;
  Bounds bounds_;
  std::uint64_t revision_ = 0;
  InstanceId instanceId_;
};

}  // namespace engine
