#include "game/registry.h"

#include "engine/assets/asset_loaders.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"
#include "engine/input/pointer_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/render/camera_fit.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/back_action.h"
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
#include "game/Cat/Scripts/ButtonLongPress.h"
#include "game/Cat/Scripts/Models/CatModel.h"
#include "game/Cat/Scripts/Models/Interface.h"
#include "game/Cat/Scripts/UI/ItemUI.h"
#include "game/Cat/Scripts/UI/MenuBar.h"
#include "game/Cat/Scripts/Utils/Billboard.h"
#include "game/Garden/BarFaceSwitch.h"
#include "game/Garden/FishSpawner.h"
#include "game/Garden/GardenCats.h"
#include "game/Garden/GardenTapInput.h"
#include "game/Plan/Features/MiniGame/Fishing/Scripts/Fish.h"
#include "game/Plan/Scripts/Cow.h"
#include "game/Plan/Scripts/Effects/rotate.h"
#include "game/Plan/Scripts/Roulotte.h"
#include "game/Plan/Scripts/Scriptables/FishSettings.h"
#include "game/Plan/Scripts/UI/Set.h"
#include "game/Scripts/Game/CaptureRing.h"
#include "game/Scripts/Game/ClickAndKill.h"
#include "game/Scripts/Game/CirclePatternDetector.h"
#include "game/Scripts/Game/CursorController.h"
#include "game/Scripts/Game/CutPatternDetector.h"
#include "game/Scripts/Game/Enemy.h"
#include "game/Scripts/Game/EnemyEndTrigger.h"
#include "game/Scripts/Game/EnemySpawner.h"
#include "game/Scripts/Game/GameManager.h"
#include "game/Scripts/Game/KillFeedback.h"
#include "game/Scripts/Game/MissFlash.h"
#include "game/Scripts/Game/ResultsCanvas.h"
#include "game/Scripts/Game/ScoreBoard.h"
#include "game/Scripts/Game/TapPatternDetector.h"
#include "game/Scripts/Game/TrailSkinManager.h"
#include "game/Scripts/Game/TutorialCanvas.h"
#include "game/Scripts/Game/TutorialPage.h"
#include "game/Scripts/Global/LoadingScreen.h"
#include "game/Scripts/Global/MusicPlayer.h"
#include "game/Scripts/Global/PlayerStatsManager.h"
#include "game/Scripts/Global/SceneTransitionManager.h"
#include "game/Scripts/Global/SoundCollection.h"
#include "game/Scripts/Global/SoundManager.h"
#include "game/Scripts/Global/StartGame.h"
#include "game/Scripts/Global/TargetRefreshRatemanager.h"
#include "game/Scripts/Global/UIButtonAudio.h"
#include "game/Scripts/Menu/CurrencyCanvas.h"
#include "game/Scripts/Menu/CustomizeCanvas.h"
#include "game/Scripts/Menu/CustomizeItem.h"
#include "game/Scripts/Menu/EmailController.h"
#include "game/Scripts/Menu/LevelButtonLook.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/Menu/QuitButton.h"
#include "game/Scripts/Menu/SettingsCanvas.h"
#include "game/Scripts/Menu/ShopCanvas.h"
#include "game/Scripts/Menu/ShopItem.h"
#include "game/Scripts/Scriptables/EnemyStats.h"
#include "game/Scripts/Scriptables/LevelComposition.h"
#include "game/Scripts/Scriptables/LevelSet.h"
#include "game/Scripts/Scriptables/SkinScheme.h"
#include "game/Scripts/Scriptables/SoundAsset.h"

namespace slicefield {

namespace {

void RegisterAssets(engine::Registry& registry, engine::AudioSystem& audio) {
  registry.Asset<engine::AudioClip>("AudioClip", "audio", engine::AudioClipLoader(audio), {".wav", ".ogg"});
  registry.Asset<engine::Texture>("Texture", "textures", engine::LoadTextureAsset, {".png", ".jpg", ".jpeg"});
  registry.Asset<engine::Material>("Material", "materials", engine::LoadMaterialAsset, {".json"});
  registry.Asset<engine::Mesh>("Mesh", "models", engine::LoadMeshAsset, {".gltf", ".glb", ".primitive"});
  registry.Asset<engine::AnimatorController>("AnimatorController", "animators", engine::LoadAnimatorControllerAsset,
                                             {".json"});
  registry.Asset<engine::Font>("Font", "fonts", engine::LoadFontAsset, {".ttf", ".otf"});
}

void RegisterEngineComponents(engine::Registry& registry) {
  registry.Component<engine::Camera>("Camera");
  registry.Component<engine::CameraFit>("CameraFit");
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
  registry.Component<engine::BackAction>("BackAction");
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
  registry.Component<LoadingScreen>("LoadingScreen");
  registry.Component<StartGame>("StartGame");
  registry.Component<TargetRefreshRateManager>("TargetRefreshRateManager");
  registry.Component<Global::SoundManager>("SoundManager");
  registry.Component<Global::MusicPlayer>("MusicPlayer");
  registry.Component<UIButtonAudio>("UIButtonAudio");
  registry.Component<Game::GameManager>("GameManager");
  registry.Component<TutorialCanvas>("TutorialCanvas");
  registry.Component<TutorialPage>("TutorialPage");
  registry.Component<Game::ResultsCanvas>("ResultsCanvas");
  registry.Component<Game::ScoreBoard>("ScoreBoard");
  registry.Component<Game::Enemy>("Enemy");
  registry.Component<Game::EnemySpawner>("EnemySpawner");
  registry.Component<Game::EnemyEndTrigger>("EnemyEndTrigger");
  registry.Component<Game::CursorController>("CursorController");
  registry.Component<Game::CirclePatternDetector>("CirclePatternDetector");
  registry.Component<Game::CutPatternDetector>("CutPatternDetector");
  registry.Component<Game::CutSphereCollisionDetector>("CutSphereCollisionDetector");
  registry.Component<Game::TapPatternDetector>("TapPatternDetector");
  registry.Component<Game::ClickAndKill>("ClickAndKill");
  registry.Component<Game::MissFlash>("MissFlash");
  registry.Component<Game::CaptureRing>("CaptureRing");
  registry.Component<Game::KillFeedback>("KillFeedback");
  registry.Component<TrailSkinManager>("TrailSkinManager");
  registry.Component<Menu::MenuManager>("MenuManager");
  registry.Component<Menu::LevelButtonLook>("LevelButtonLook");
  registry.Component<Menu::ShopCanvas>("ShopCanvas");
  registry.Component<Menu::ShopItem>("ShopItem");
  registry.Component<Menu::CurrencyCanvas>("CurrencyCanvas");
  registry.Component<Menu::CustomizeCanvas>("CustomizeCanvas");
  registry.Component<Menu::CustomizeItem>("CustomizeItem");
  registry.Component<Menu::SettingsCanvas>("SettingsCanvas");
  registry.Component<Menu::EmailController>("EmailController");
  registry.Component<Menu::QuitButton>("QuitButton");
}

// The creature kit, its farm props and its fishing mini-game.
void RegisterKit(engine::Registry& registry) {
  registry.Record<Interface>("Interface");
  registry.Component<CatModel>("CatModel");
  registry.Component<MenuBar>("MenuBar");
  registry.Component<ItemUI>("ItemUI");
  registry.Component<ButtonLongPress>("ButtonLongPress");
  registry.Component<Billboard>("Billboard");
  registry.Record<FishSettings>("FishSettings");
  registry.Component<Fish>("Fish");
  registry.Component<Cow>("Cow");
  registry.Component<rotate>("rotate");
  registry.Component<Set>("Set");
  registry.Component<Roulotte>("Roulotte");
  // The Garden scene's own parts.
  registry.Component<GardenCats>("GardenCats");
  registry.Component<GardenTapInput>("GardenTapInput");
  registry.Component<BarFaceSwitch>("BarFaceSwitch");
  registry.Component<FishSpawner>("FishSpawner");
}

}  // namespace

void RegisterContentTypes(engine::Registry& registry, engine::AudioSystem& audio) {
  RegisterAssets(registry, audio);
  RegisterEngineComponents(registry);
  RegisterGame(registry);
  RegisterKit(registry);
}

}  // namespace slicefield
