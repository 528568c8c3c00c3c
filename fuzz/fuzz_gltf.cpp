// The glTF reader, in its JSON form (with buffers inline as data URIs) and its
// binary form. External files are looked for in a folder that does not exist,
// so every byte read comes from the input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/render/gltf_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path nowhere = "/nonexistent/slicefield-fuzz";
  if (size >= 4 && std::memcmp(data, "glTF", 4) == 0) {
    (void)engine::LoadGlb(std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size), nowhere,
                          "fuzz.glb");
  } else {
    (void)engine::LoadGltfText(std::string_view(reinterpret_cast<const char*>(data), size), nowhere, "fuzz.gltf");
  }
  return 0;
}
