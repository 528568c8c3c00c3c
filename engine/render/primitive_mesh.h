#pragma once
// The built-in shapes, centred on the origin, in the sizes content expects:
//   Sphere    diameter 1 (radius 0.5); 24 segments around y, 16 from pole to pole
//   Capsule   height 2 from end to end along y, radius 0.5 (two hemispheres
//             joined by a cylinder of height 1)
//   Cylinder  height 2 along y, radius 0.5, closed by flat caps
//   Cube      side 1, 4 vertices per face so every face has its own normal
//   Plane     10 x 10 on the xz plane facing +y, 10 x 10 squares
//   Quad      1 x 1 on the xy plane facing -z (towards a camera looking along +z)
// Each has unit normals, uvs and the winding of mesh.h. Curved surfaces keep
// a seam of duplicated vertices where u wraps from 1 back to 0; u runs
// around the y axis and v from bottom (0) to top (1). On the plane u follows
// x and v follows z; on the quad u follows x and v follows y.

#include <optional>
#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// "Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad".
std::string_view PrimitiveTypeName(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name);

// A new mesh of the shape, named after it.
Mesh CreatePrimitiveMesh(PrimitiveType type);
// One shared, read-only mesh per shape, made on first use.
const Mesh& BuiltinMesh(PrimitiveType type);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveType, Sphere, Capsule, Cylinder, Cube, Plane, Quad);
