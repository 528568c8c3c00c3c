/*
 * Turns content files into the engine objects that a registry hands out, one object per call,
 * owned by the caller. Most loaders need only the path, but textures and materials also use the
 * AssetContext: a texture charges its decoded size to it, and a material finds its textures
 * through it. Audio is the exception in shape, since AudioClipLoader loads nothing itself and
 * returns a function bound to one audio system.
 */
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

// Content pictures are checked whole now, so content with a damaged one is
// refused at start, and then dropped: their pixels are made again from the
// file when first read or drawn. A run that never draws one (headless, or a
// screen it never opens) does not hold its pixels, and a backend may drop
// them once they are on the GPU.
std::unique_ptr<Texture> LoadTextureAsset(const std::filesystem::path& file, const AssetContext& content,
                                          std::string& error) {
  const auto info = ReadImageFileInfo(file, &error);
  if (!info) return nullptr;
  // Widened to 64 bits before multiplying, at four bytes a pixel: 65536 x 65536 x 4 is
  // 17179869184, which would wrap to 0 in 32 bits and be charged as nothing.
  const std::uint64_t decoded =
      std::uint64_t{static_cast<std::uint32_t>(info->width)} * static_cast<std::uint32_t>(info->height) * 4;
  // Charged from the stated size before the decode below, so a picture over the allowance is
  // refused without its pixels being unpacked.
  if (!content.ChargeDecodedBytes(decoded, error)) return nullptr;
  if (!LoadImageFile(file, &error)) return nullptr;
  auto texture = std::make_unique<Texture>();
  // The callback keeps its own copy of the path, because it can run long after this call has
  // returned and `file` is only a reference.
  texture->ReinitializeFromSource(info->width, info->height, info->format, true,
                                  [file](std::vector<Rgba8>& pixels, std::string& why) {
                                    auto picture = LoadImageFile(file, &why);
                                    // The file may have changed or gone since the check at load,
                                    // so a failed read is reported through `why` and `pixels` is
                                    // left as it was.
                                    if (!picture) return false;
                                    const auto all = picture->pixels();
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
    // Only the first word of the file counts: one holding "Cube" gives the built-in cube.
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
  // The result is local, so its first mesh is moved out and any others are dropped with it.
  return std::make_unique<Mesh>(std::move(result.meshes.front()));
}

std::unique_ptr<Material> LoadMaterialAsset(const std::filesystem::path& file, const AssetContext& content,
                                            std::string& error) {
  return LoadMaterialFile(
      file, [&content](std::string_view name, std::string& why) { return content.Find<Texture>(name, why); }, error);
}

std::unique_ptr<AnimatorController> LoadAnimatorControllerAsset(const std::filesystem::path& file, std::string& error) {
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
    // LoadClip returns no reason, so this fixed text stands for every failure.
    if (!clip) error = "not a WAV or OGG Vorbis file that can be played";
    return clip;
  };
}

}  // namespace engine
