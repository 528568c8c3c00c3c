/*
 * Stores mesh data and keeps its arrays consistent with each other. The vertex count is the
 * yardstick: per-vertex arrays are empty or match it, and triangle indices stay below it, so
 * positions must be set before the rest. Setters check their input before moving it in, which
 * leaves the mesh intact on refusal and lets the normal calculation index vertices without checks.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

// With an unchanged count the other arrays stay, including normals computed from the old
// positions; call RecalculateNormals() if the shape changed.
void Mesh::vertices(std::vector<Vec3> positions) {
  if (positions.size() != vertices_.size()) {
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    blendShapes_.clear();
  }
  vertices_ = std::move(positions);
  // Also raises the revision, so it is not raised separately here.
  RecalculateBounds();
}

bool Mesh::FitsVertices(std::size_t count, std::string_view what) const {
  // An empty array always passes, which is how a caller removes normals, uvs or colours.
  if (count == 0 || count == vertices_.size()) return true;
  Log::Error(fmt::format("Mesh \"{}\": {} {} given for {} vertices", name_, count, what, vertices_.size()));
  return false;
}

bool Mesh::normals(std::vector<Vec3> values) {
  if (!FitsVertices(values.size(), "normals")) return false;
  normals_ = std::move(values);
  ++revision_;
  return true;
}

bool Mesh::uv(std::vector<Vec2> values) {
  if (!FitsVertices(values.size(), "uvs")) return false;
  uv_ = std::move(values);
  ++revision_;
  return true;
}

bool Mesh::colors(std::vector<Color> values) {
  if (!FitsVertices(values.size(), "colours")) return false;
  colors_ = std::move(values);
  ++revision_;
  return true;
}

bool Mesh::triangles(std::vector<std::uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    Log::Error(fmt::format("Mesh \"{}\": {} triangle indices is not a multiple of 3", name_, indices.size()));
    return false;
  }
  // The whole list is checked before any of it is stored. An empty list passes and removes the
  // triangles.
  for (std::uint32_t index : indices) {
    if (index >= vertices_.size()) {
      Log::Error(fmt::format("Mesh \"{}\": triangle index {} is out of range for {} vertices", name_, index,
                             vertices_.size()));
      return false;
    }
  }
  triangles_ = std::move(indices);
  ++revision_;
  return true;
}

bool Mesh::AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices, std::vector<Vec3> deltaNormals) {
  if (shapeName.empty()) {
    Log::Error(fmt::format("Mesh \"{}\": a blend shape needs a name", name_));
    return false;
  }
  if (GetBlendShapeIndex(shapeName) >= 0) {
    Log::Error(fmt::format("Mesh \"{}\": blend shape \"{}\" already exists", name_, shapeName));
    return false;
  }
  if (deltaVertices.size() != vertices_.size()) {
    Log::Error(fmt::format("Mesh \"{}\": blend shape \"{}\" has {} offsets for {} vertices", name_, shapeName,
                           deltaVertices.size(), vertices_.size()));
    return false;
  }
  if (!deltaNormals.empty() && deltaNormals.size() != vertices_.size()) {
    Log::Error(fmt::format("Mesh \"{}\": blend shape \"{}\" has {} normal offsets for {} vertices", name_, shapeName,
                           deltaNormals.size(), vertices_.size()));
    return false;
  }
  // Growing the vector can move its elements, so pointers from GetBlendShape() and views from
  // GetBlendShapeName() must not be kept across this call.
  blendShapes_.push_back({std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals)});
  ++revision_;
  return true;
}

const BlendShape* Mesh::GetBlendShape(int index) const {
  if (index < 0 || index >= blendShapeCount()) return nullptr;
  return &blendShapes_[static_cast<std::size_t>(index)];
}

std::string_view Mesh::GetBlendShapeName(int index) const {
  const BlendShape* shape = GetBlendShape(index);
  return shape ? std::string_view(shape->name) : std::string_view();
}

// AddBlendShape() refuses duplicate names, so the first match is the only one.
int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
  for (std::size_t i = 0; i < blendShapes_.size(); ++i)
    if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
  } else {
    // Starting from a real vertex rather than zero keeps the origin out of the box: a single
    // vertex at (5, 5, 5) gives a zero-size box there.
    Vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vec3& v : vertices_) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  ++revision_;
}

// Reads the stored triangles, so set them first. For a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0)
// the cross product is (0, 1, 0), and all three vertices get +y.
void Mesh::RecalculateNormals() {
  std::vector<Vec3> sums(vertices_.size(), Vec3(0.0f));
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Its length is twice the triangle's area, which weights big faces more.
    const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  for (Vec3& n : sums) {
    const float length = glm::length(n);
    // The threshold avoids dividing by zero, both for unused vertices and for those whose face
    // normals cancel out or have no area.
    n = length > 1e-12f ? n / length : kUp;
  }
  normals_ = std::move(sums);
  ++revision_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  blendShapes_.clear();
  bounds_ = {};
  // The revision keeps counting instead of returning to 0, so a cleared mesh is not mistaken for
  // an earlier state. The name and instance id stay.
  ++revision_;
}

}  // namespace engine
