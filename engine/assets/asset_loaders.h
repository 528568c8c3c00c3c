#pragma once
// How the engine reads its asset kinds from a content folder's files. The
// game's registry names each kind with its folder and extensions:
//
//   registry.Asset<Texture>("Texture", "textures", LoadTextureAsset, {".png", ".jpg", ".jpeg"});
//
// Every loader returns null with the reason in `error` for a file it refuses.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/registry.h"

namespace engine {

class AnimatorController;
class AudioClip;
class AudioSystem;
class Font;
class Material;
class Mesh;
class Texture;

// A PNG or JPEG, uploaded when first drawn.
// Counts its decoded pixels against what the content folder may decode.
std::unique_ptr<Texture> LoadTextureAsset(const std::filesystem::path& file, const AssetContext& content,
                                          std::string& error);
// The first mesh of a glTF file, or a ".primitive" file naming a built-in shape.
std::unique_ptr<Mesh> LoadMeshAsset(const std::filesystem::path& file, std::string& error);
// A material file (material_file.h); the textures it names are the same
// content folder's "Texture" assets.
std::unique_ptr<Material> LoadMaterialAsset(const std::filesystem::path& file, const AssetContext& content,
                                            std::string& error);
std::unique_ptr<AnimatorController> LoadAnimatorControllerAsset(const std::filesystem::path& file, std::string& error);
std::unique_ptr<Font> LoadFontAsset(const std::filesystem::path& file, std::string& error);
// WAV or OGG Vorbis clips played through `audio`, which must outlive them.
AssetLoader<AudioClip> AudioClipLoader(AudioSystem& audio);

}  // namespace engine
