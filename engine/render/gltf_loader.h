#pragma once
// Meshes from glTF 2.0 files: the JSON form (.gltf) with its buffers in
// separate files beside it or embedded as base64 data URIs, and the binary
// form (.glb).
//
// Read: every mesh of the file, in file order. Each mesh's triangle
// primitives are joined into one Mesh: POSITION, NORMAL (computed when
// missing), TEXCOORD_0, COLOR_0, indices, and morph targets (POSITION and
// NORMAL offsets) as blend shapes, named from the mesh's extras.targetNames
// when present, "target0", "target1", ... otherwise. Materials, textures,
// skins, animations and the node tree are not read.
//
// glTF is right-handed with -x to an asset's right; the engine is
// left-handed with +x to the right. Loading mirrors x, swaps each triangle's
// last two indices to keep the front faces (mesh.h), and flips v so that
// uv (0, 0) is the bottom-left of a texture.
//
// Refused, with one message naming the file, the JSON pointer and what was
// wrong: malformed JSON, a version other than 2.x, required extensions,
// missing or mistyped members, indices out of range, accessors or views that
// reach beyond their data, sparse accessors, primitives that are not
// triangle lists, buffer URIs that are neither data URIs nor relative paths
// inside the file's folder, and buffers shorter than they claim.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

struct GltfResult {
  std::vector<Mesh> meshes;
  // "model.gltf: /accessors/2/count: expected an unsigned integer"; empty on success.
  std::string error;

  bool ok() const { return error.empty(); }
};

// Chooses the form by the file's first bytes, so the extension does not matter.
GltfResult LoadGltf(const std::filesystem::path& path);

// The JSON form from memory; external buffers are read from `baseDir`.
// `fileLabel` names the document in error messages.
GltfResult LoadGltfText(std::string_view text, const std::filesystem::path& baseDir, std::string_view fileLabel);

// The binary form from memory.
GltfResult LoadGlb(std::span<const std::byte> data, const std::filesystem::path& baseDir, std::string_view fileLabel);

}  // namespace engine
