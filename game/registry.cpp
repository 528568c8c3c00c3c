#include "game/registry.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/registry.h"
#include "engine/input/pointer_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/image_codec.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_file.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/clip_rect.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/Scripts/Game/Enemy.h"
#include "game/Scripts/Game/EnemyEndTrigger.h"
#include "game/Scripts/Game/EnemySpawner.h"
#include "game/Scripts/Game/GameManager.h"
#include "game/Scripts/Game/ResultsCanvas.h"
#include "game/Scripts/Game/TutorialCanvas.h"
#include "game/Scripts/Global/PlayerStatsManager.h"
#include "game/Scripts/Global/SceneTransitionManager.h"
#include "game/Scripts/Global/SoundCollection.h"
#include "game/Scripts/Global/SoundManager.h"
#include "game/Scripts/Global/StartGame.h"
#include "game/Scripts/Global/TargetRefreshRatemanager.h"
#include "game/Scripts/Global/UIButtonAudio.h"
#include "game/Scripts/Menu/PlayLevelButton.h"
#include "game/Scripts/Scriptables/EnemyStats.h"
#include "game/Scripts/Scriptables/LevelComposition.h"
#include "game/Scripts/Scriptables/LevelSet.h"
#include "game/Scripts/Scriptables/SkinScheme.h"
#include "game/Scripts/Scriptables/SoundAsset.h"

namespace slicefield {

namespace {

std::unique_ptr<engine::Texture> LoadTexture(const std::filesystem::path& file, std::string& error) {
  auto texture = engine::LoadImageFile(file, &error);
  if (!texture) return nullptr;
  texture->Apply();
  return std::make_unique<engine::Texture>(std::move(*texture));
}

// Textures named by material files, from the textures folder beside their
// materials folder; loaded once and kept for the run.
const engine::Texture* MaterialTexture(const std::filesystem::path& materialFile, std::string_view name,
                                         std::string& error) {
  static std::map<std::filesystem::path, std::unique_ptr<engine::Texture>> loaded;
  std::filesystem::path root = materialFile.parent_path();
  while (!root.empty() && root.filename() != "materials" && root != root.root_path()) root = root.parent_path();
  const std::string text(name);
  if (text.find("..") != std::string::npos || (!text.empty() && text.front() == '/')) {
    error = "texture names may not leave the textures folder";
    return nullptr;
  }
  for (const char* extension : {".png", ".jpg", ".jpeg"}) {
    const auto file = root.parent_path() / "textures" / (text + extension);
    if (auto it = loaded.find(file); it != loaded.end()) return it->second.get();
    if (!std::filesystem::exists(file)) continue;
    auto texture = LoadTexture(file, error);
    if (!texture) return nullptr;
    return loaded.emplace(file, std::move(texture)).first->second.get();
  }
  error = "no texture \"" + text + "\" in textures/";
  return nullptr;
}

// A mesh file: glTF, or a ".primitive" file naming one of the built-in shapes.
std::unique_ptr<engine::Mesh> LoadMesh(const std::filesystem::path& file, std::string& error) {
  if (file.extension() == ".primitive") {
    std::ifstream in(file);
    std::string name;
    in >> name;
    const auto type = engine::PrimitiveTypeFromName(name);
    if (!type) {
      error = "\"" + name + "\" is not a built-in shape (Sphere, Capsule, Cylinder, Cube, Plane, Quad)";
      return nullptr;
    }
    return std::make_unique<engine::Mesh>(engine::BuiltinMesh(*type));
  }
  engine::GltfResult result = engine::LoadGltf(file);
  if (!result.ok()) {
    error = result.error;
    return nullptr;
  }
  if (result.meshes.empty()) {
    error = "the file holds no mesh";
    return nullptr;
  }
  return std::make_unique<engine::Mesh>(std::move(result.meshes.front()));
}

void RegisterAssets(engine::Registry& registry, engine::AudioSystem& audio) {
  registry.Asset<engine::AudioClip>(
      "AudioClip", "audio",
      [&audio](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<engine::AudioClip> {
        auto clip = audio.LoadClip(file);
        if (!clip) error = "not a WAV or OGG Vorbis file that can be played";
        return clip;
      },
      {".wav", ".ogg"});
  registry.Asset<engine::Texture>(
      "Texture", "textures",
      LoadTexture, {".png", ".jpg", ".jpeg"});
  registry.Asset<engine::Material>(
      "Material", "materials",
      [](const std::filesystem::path& file, std::string& error) {
        return engine::LoadMaterialFile(
            file, [&file](std::string_view name, std::string& why) { return MaterialTexture(file, name, why); }, error);
      },
      {".json"});
  registry.Asset<engine::Mesh>("Mesh", "models", LoadMesh, {".gltf", ".glb", ".primitive"});
  registry.Asset<engine::AnimatorController>(
      "AnimatorController", "animators",
      [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<engine::AnimatorController> {
        auto controller = engine::AnimatorController::Load(file, error);
        if (!controller) return nullptr;
        return std::make_unique<engine::AnimatorController>(std::move(*controller));
      },
      {".json"});
  registry.Asset<engine::Font>(
      "Font", "fonts",
      [](const std::filesystem::path& file, std::string& error) { return engine::Font::Open(file.string(), error); },
      {".ttf", ".otf"});
}

void RegisterEngineComponents(engine::Registry& registry) {
  registry.Component<engine::Camera>("Camera");
  registry.Component<engine::MeshRenderer>("MeshRenderer");
  registry.Component<engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Component<engine::TrailRenderer>("TrailRenderer");
  registry.Component<engine::LineRenderer>("LineRenderer");
  registry.Component<engine::Outline>("Outline");
  registry.Component<engine::ParticleSystem>("ParticleSystem");
  registry.Component<engine::Animator>("Animator");
  registry.Component<engine::SphereCollider>("SphereCollider");
  registry.Component<engine::BoxCollider>("BoxCollider");
  registry.Component<engine::CapsuleCollider>("CapsuleCollider");
  registry.Component<engine::Rigidbody>("Rigidbody");
  registry.Component<engine::AudioSource>("AudioSource");
  registry.Component<engine::PointerInput>("PointerInput");
  registry.Record<engine::Sprite>("Sprite");
  registry.Component<engine::Canvas>("Canvas");
  registry.Component<engine::RectNode>("RectNode");
  registry.Component<engine::Image>("Image");
  registry.Component<engine::Text>("Text");
  registry.Component<engine::Button>("Button");
  registry.Component<engine::Slider>("Slider");
  registry.Component<engine::ScrollView>("ScrollView");
  registry.Component<engine::GridLayout>("GridLayout");
  registry.Component<engine::ClipRect>("ClipRect");
}

void RegisterGame(engine::Registry& registry) {
  registry.Record<EnemyStats>("EnemyStats");
  registry.Record<LevelComposition>("LevelComposition");
  registry.Record<LevelSet>("LevelSet");
  registry.Record<SkinScheme>("SkinScheme");
  registry.Record<SoundAsset>("SoundAsset");
  registry.Record<SoundCollection>("SoundCollection");
  registry.Component<Global::PlayerStatsManager>("PlayerStatsManager");
  registry.Component<SceneTransitionManager>("SceneTransitionManager");
  registry.Component<StartGame>("StartGame");
  registry.Component<TargetRefreshRateManager>("TargetRefreshRateManager");
  registry.Component<Global::SoundManager>("SoundManager");
  registry.Component<UIButtonAudio>("UIButtonAudio");
  registry.Component<Game::GameManager>("GameManager");
  registry.Component<TutorialCanvas>("TutorialCanvas");
  registry.Component<Game::ResultsCanvas>("ResultsCanvas");
  registry.Component<Game::Enemy>("Enemy");
  registry.Component<Game::EnemySpawner>("EnemySpawner");
  registry.Component<Game::EnemyEndTrigger>("EnemyEndTrigger");
  registry.Component<Menu::PlayLevelButton>("PlayLevelButton");
}

}  // namespace

void RegisterContentTypes(engine::Registry& registry, engine::AudioSystem& audio) {
  RegisterAssets(registry, audio);
  RegisterEngineComponents(registry);
  RegisterGame(registry);
}

}  // namespace slicefield
