#include "engine/assets/asset_loaders.h"

#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/image_codec.h"
#include "engine/render/animator_controller.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/material.h"
#include "engine/render/material_file.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

// Content pictures are checked now but decoded when first read or drawn, from their file: a
// run that never draws one (headless, or a screen it never opens) never holds its pixels, and
// a backend may drop them once they are on the GPU.
std::unique_ptr<Texture> LoadTextureAsset(const std::filesystem::path& file, std::string& error) {
  const auto info = ReadImageFileInfo(file, &error);
  if (!info) return nullptr;
  auto texture = std::make_unique<Texture>();
  texture->ReinitializeFromSource(info->width, info->height, info->format, true,
                                  [file](std::vector<Rgba8>& pixels, std::string& why) {
                                    auto decoded = LoadImageFile(file, &why);
                                    if (!decoded) return false;
                                    const auto all = decoded->pixels();
                                    pixels.assign(all.begin(), all.end());
                                    return true;
                                  });
  texture->name(file.stem().string());
  texture->Upload();
  return texture;
}

std::unique_ptr<Mesh> LoadMeshAsset(const std::filesystem::path& file, std::string& error) {
  if (file.extension() == ".primitive") {
    std::ifstream in(file);
    std::string name;
    in >> name;
    const auto type = PrimitiveTypeFromName(name);
    if (!type) {
      error = "\"" + name + "\" is not a built-in shape (Sphere, Capsule, Cylinder, Cube, Plane, Quad)";
      return nullptr;
    }
    return std::make_unique<Mesh>(BuiltinMesh(*type));
  }
  GltfResult result = LoadGltf(file);
  if (!result.ok()) {
    error = result.error;
    return nullptr;
  }
  if (result.meshes.empty()) {
    error = "the file holds no mesh";
    return nullptr;
  }
  return std::make_unique<Mesh>(std::move(result.meshes.front()));
}

std::unique_ptr<Material> LoadMaterialAsset(const std::filesystem::path& file, const AssetContext& content,
                                            std::string& error) {
  return LoadMaterialFile(
      file, [&content](std::string_view name, std::string& why) { return content.Find<Texture>(name, why); }, error);
}

std::unique_ptr<AnimatorController> LoadAnimatorControllerAsset(const std::filesystem::path& file,
                                                                std::string& error) {
  auto controller = AnimatorController::Load(file, error);
  if (!controller) return nullptr;
  return std::make_unique<AnimatorController>(std::move(*controller));
}

std::unique_ptr<Font> LoadFontAsset(const std::filesystem::path& file, std::string& error) {
  return Font::Open(file.string(), error);
}

AssetLoader<AudioClip> AudioClipLoader(AudioSystem& audio) {
  return [&audio](const std::filesystem::path& file, std::string& error) {
    auto clip = audio.LoadClip(file);
    if (!clip) error = "not a WAV or OGG Vorbis file that can be played";
    return clip;
  };
}

}  // namespace engine
