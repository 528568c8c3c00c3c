/*
 * Builds the vertex and index arrays of six basic shapes. Each shape function fills a local
 * MeshBuilder and ends with Build, which turns the arrays into a Mesh. Round shapes describe an
 * outline as ProfilePoints for Revolve to sweep about y; the others place their vertices directly.
 * Winding is settled in AddTriangle, so callers pass corners in order around a face, in either
 * direction. BuiltinMesh keeps finished meshes, while CreatePrimitiveMesh builds afresh on each
 * call.
 */
#include "engine/render/primitive_mesh.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr int kAroundSegments = 24;
// Even, since Capsule gives half to each hemisphere and integer division would lose an odd step.
constexpr int kPoleSegments = 16;

// Collects vertices and triangles; each triangle is wound so that it faces
// the way its vertex normals point, and sliver triangles (at the poles of a
// revolved shape) are dropped.
class MeshBuilder {
public:
  std::uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    positions_.push_back(position);
    normals_.push_back(glm::normalize(normal));
    uvs_.push_back(uv);
    return static_cast<std::uint32_t>(positions_.size() - 1);
  }

  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // The limit is above zero because the float cosine of 90 degrees is tiny rather than 0, so the
    // vertices of a pole ring do not quite coincide.
    if (glm::length(face) < 1e-9f) return;
    // Swapping two corners flips the facing. In Quad's first triangle the cross product is (0, 0,
    // 1) against normals of (0, 0, -1), so a, c, d is stored as a, d, c.
    if (glm::dot(face, normals_[a] + normals_[b] + normals_[c]) < 0.0f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }

  // Corners in order around the quad.
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Splits along the a-c diagonal. At a pole one half is a sliver and drops out, leaving one
    // triangle per segment.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
  }

  Mesh Build(std::string_view name) {
    Mesh mesh;
    mesh.name(std::string(name));
    mesh.vertices(std::move(positions_));
    mesh.normals(std::move(normals_));
    mesh.uv(std::move(uvs_));
    mesh.triangles(std::move(indices_));
    return mesh;
  }

private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
};

// One ring of a surface of revolution about y: its radius and height, the
// normal's components away from the axis and along y, and its v.
struct ProfilePoint {
  float radius;
  float y;
  float normalOut;
  float normalUp;
  float v;
};

// Joins the rings of neighbouring profile points with quads, so n points give n - 1 bands. Normals
// come from the profile, so shading is smooth across a ring that two bands share.
void Revolve(MeshBuilder& builder, const std::vector<ProfilePoint>& profile) {
  const int rings = static_cast<int>(profile.size());
  std::vector<std::uint32_t> index(static_cast<std::size_t>(rings * (kAroundSegments + 1)));
  for (int r = 0; r < rings; ++r) {
    const ProfilePoint& p = profile[static_cast<std::size_t>(r)];
    // Runs one past the last segment: the extra vertex sits where the first does but has u = 1, so
    // the texture does not run backwards over the last segment. Hence 25 entries per ring in
    // index.
    for (int s = 0; s <= kAroundSegments; ++s) {
      const float u = static_cast<float>(s) / kAroundSegments;
      const float phi = u * 2.0f * std::numbers::pi_v<float>;
      const Vec3 out(std::cos(phi), 0.0f, std::sin(phi));
      index[static_cast<std::size_t>(r * (kAroundSegments + 1) + s)] =
          builder.AddVertex(out * p.radius + Vec3(0.0f, p.y, 0.0f), out * p.normalOut + kUp * p.normalUp, {u, p.v});
    }
  }
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < kAroundSegments; ++s) {
      auto at = [&](int ring, int seg) { return index[static_cast<std::size_t>(ring * (kAroundSegments + 1) + seg)]; };
      builder.AddQuad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
}

// A flat disc of radius 0.5 at height y facing up (+1) or down (-1).
void Cap(MeshBuilder& builder, float y, float facing) {
  // The cap has rim vertices of its own because the wall's carry sideways normals; sharing them
  // would blur the hard edge.
  const Vec3 normal(0.0f, facing, 0.0f);
  const std::uint32_t centre = builder.AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  std::vector<std::uint32_t> rim;
  for (int s = 0; s <= kAroundSegments; ++s) {
    const float phi = static_cast<float>(s) / kAroundSegments * 2.0f * std::numbers::pi_v<float>;
    const float c = std::cos(phi), sn = std::sin(phi);
    rim.push_back(builder.AddVertex({0.5f * c, y, 0.5f * sn}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}));
  }
  for (int s = 0; s < kAroundSegments; ++s)
    builder.AddTriangle(centre, rim[static_cast<std::size_t>(s)], rim[static_cast<std::size_t>(s + 1)]);
}

// Points of a hemisphere of radius 0.5 centred at height `centre`, from
// latitude `fromDeg` to `toDeg` (-90 the bottom pole, 90 the top one).
void AddArc(std::vector<ProfilePoint>& profile, float centre, float fromDeg, float toDeg, int steps,
            float totalHeight) {
  for (int i = 0; i <= steps; ++i) {
    const float deg = fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps);
    const float a = glm::radians(deg);
    const float y = centre + 0.5f * std::sin(a);
    // v follows height, not angle. For the capsule, of height 2, y = -1, -0.5, 0.5 and 1 give v =
    // 0, 0.25, 0.75 and 1.
    profile.push_back({0.5f * std::cos(a), y, std::cos(a), std::sin(a), y / totalHeight + 0.5f});
  }
}

Mesh Sphere() {
  MeshBuilder b;
  std::vector<ProfilePoint> profile;
  AddArc(profile, 0.0f, -90.0f, 90.0f, kPoleSegments, 1.0f);
  Revolve(b, profile);
  return b.Build("Sphere");
}

Mesh Capsule() {
  MeshBuilder b;
  std::vector<ProfilePoint> profile;
  AddArc(profile, -0.5f, -90.0f, 0.0f, kPoleSegments / 2, 2.0f);
  // Each arc includes its equator, at y = -0.5 and y = 0.5; the band Revolve puts between those
  // two rings is the straight middle.
  AddArc(profile, 0.5f, 0.0f, 90.0f, kPoleSegments / 2, 2.0f);
  Revolve(b, profile);
  return b.Build("Capsule");
}

Mesh Cylinder() {
  MeshBuilder b;
  Revolve(b, {{0.5f, -1.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f, 1.0f}});
  Cap(b, 1.0f, 1.0f);
  Cap(b, -1.0f, -1.0f);
  return b.Build("Cylinder");
}

Mesh Cube() {
  MeshBuilder b;
  // Each face seen from outside: its normal, then the directions that look
  // right and up to a viewer facing it.
  struct Face {
    Vec3 normal, right, up;
  };
  const std::array<Face, 6> faces{{
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  }};
  for (const Face& f : faces) {
    std::array<std::uint32_t, 4> corner{};
    const std::array<Vec2, 4> uvs{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (std::size_t i = 0; i < 4; ++i) {
      const Vec2 uv = uvs[i];
      // uv doubles as the position on the face: (0, 0) on the first face gives (-0.5, -0.5, -0.5).
      // The uvs go round the square, as AddQuad needs.
      corner[i] = b.AddVertex(f.normal * 0.5f + f.right * (uv.x - 0.5f) + f.up * (uv.y - 0.5f), f.normal, uv);
    }
    b.AddQuad(corner[0], corner[1], corner[2], corner[3]);
  }
  return b.Build("Cube");
}

Mesh Plane() {
  MeshBuilder b;
  constexpr int kCells = 10;
  std::vector<std::uint32_t> index;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      const Vec2 uv(static_cast<float>(x) / kCells, static_cast<float>(z) / kCells);
      index.push_back(b.AddVertex({uv.x * 10.0f - 5.0f, 0.0f, uv.y * 10.0f - 5.0f}, kUp, uv));
    }
  auto at = [&](int x, int z) { return index[static_cast<std::size_t>(z * (kCells + 1) + x)]; };
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) b.AddQuad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
  return b.Build("Plane");
}

Mesh Quad() {
  MeshBuilder b;
  const Vec3 normal(0.0f, 0.0f, -1.0f);
  const std::uint32_t a = b.AddVertex({-0.5f, -0.5f, 0.0f}, normal, {0, 0});
  const std::uint32_t c = b.AddVertex({0.5f, -0.5f, 0.0f}, normal, {1, 0});
  const std::uint32_t d = b.AddVertex({0.5f, 0.5f, 0.0f}, normal, {1, 1});
  const std::uint32_t e = b.AddVertex({-0.5f, 0.5f, 0.0f}, normal, {0, 1});
  b.AddQuad(a, c, d, e);
  return b.Build("Quad");
}

}  // namespace

std::string_view PrimitiveTypeName(PrimitiveType type) { return EnumName(type); }

std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name) { return EnumFromName<PrimitiveType>(name); }

Mesh CreatePrimitiveMesh(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
  }
  return {};
}

const Mesh& BuiltinMesh(PrimitiveType type) {
  // The first call, whatever its type, builds all the shapes, and the language runs this
  // initialiser once even if threads race. Each mesh sits at its enumerator's value, so the values
  // must run from 0 without gaps.
  static const std::array<Mesh, EnumMembers<PrimitiveType>().size()> meshes = [] {
    std::array<Mesh, EnumMembers<PrimitiveType>().size()> out;
    for (const auto& member : EnumMembers<PrimitiveType>())
      out[static_cast<std::size_t>(member.value)] = CreatePrimitiveMesh(member.value);
    return out;
  }();
  return meshes[static_cast<std::size_t>(type)];
}

}  // namespace engine
