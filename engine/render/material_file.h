#pragma once
// Materials as content files (content/materials/*.json):
//
//   { "shader": "Unlit",
//     "colors": { "_Color": [1, 0.5, 0, 1] },
//     "floats": { "_Glossiness": 0.2 },
//     "textures": { "_MainTex": { "texture": "trail/stripes", "scale": [4, 1], "offset": [0, 0] } },
//     "keywords": ["_EMISSION"] }
//
// Every key is optional; an unknown key, shader or texture refuses the file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.h"

namespace engine {

class Texture;

// Finds a texture by its content name; null with `error` set when there is none.
using MaterialTextureResolver = std::function<const Texture*(std::string_view name, std::string& error)>;

std::unique_ptr<Material> ParseMaterial(std::string_view json, std::string_view fileLabel,
                                        const MaterialTextureResolver& textures, std::string& error);
std::unique_ptr<Material> LoadMaterialFile(const std::filesystem::path& path, const MaterialTextureResolver& textures,
                                           std::string& error);

}  // namespace engine
