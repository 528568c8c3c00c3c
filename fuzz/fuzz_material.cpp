// The material file reader. Texture names resolve to one small picture, except
// names starting with "missing", which resolve to none, so both paths run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/material_file.h"
#include "engine/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::Texture picture(2, 2);
  const engine::MaterialTextureResolver textures = [](std::string_view name,
                                                      std::string& error) -> const engine::Texture* {
    if (name.starts_with("missing")) {
      error = "no such texture";
      return nullptr;
    }
    return &picture;
  };
  std::string error;
  (void)engine::ParseMaterial(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", textures,
                              error);
  return 0;
}
