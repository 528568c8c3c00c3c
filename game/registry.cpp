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
#include "game/creatures/ButtonLongPress.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/Interface.h"
#include "game/creatures/ItemUI.h"
#include "game/creatures/MenuBar.h"
#include "game/creatures/Billboard.h"
#include "game/garden/BarFaceSwitch.h"
#include "game/garden/fishing/FishSpawner.h"
#include "game/garden/GardenCats.h"
#include "game/garden/GardenTapInput.h"
#include "game/garden/fishing/Fish.h"
#include "game/garden/props/Cow.h"
#include "game/garden/props/Rotate.h"
#include "game/garden/props/Roulotte.h"
#include "game/garden/fishing/FishSettings.h"
#include "game/garden/props/Set.h"
#include "game/gestures/ClickAndKill.h"
#include "game/gestures/CirclePatternDetector.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/CutPatternDetector.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyEndTrigger.h"
#include "game/level/EnemySpawner.h"
#include "game/level/GameManager.h"
#include "game/gestures/MissFlash.h"
#include "game/level/ResultsCanvas.h"
#include "game/level/ScoreBoard.h"
#include "game/gestures/TapPatternDetector.h"
#include "game/gestures/TrailSkinManager.h"
#include "game/level/TutorialCanvas.h"
#include "game/level/TutorialPage.h"
#include "game/shell/LoadingScreen.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/SceneTransitionManager.h"
#include "game/shell/SoundCollection.h"
#include "game/shell/SoundManager.h"
#include "game/shell/StartGame.h"
#include "game/shell/TargetRefreshRatemanager.h"
#include "game/shell/UIButtonAudio.h"
#include "game/menus/CurrencyCanvas.h"
#include "game/menus/CustomizeCanvas.h"
#include "game/menus/CustomizeItem.h"
#include "game/menus/EmailController.h"
#include "game/menus/LevelButtonLook.h"
#include "game/menus/MenuManager.h"
#include "game/menus/QuitButton.h"
#include "game/menus/SettingsCanvas.h"
#include "game/menus/ShopCanvas.h"
#include "game/menus/ShopItem.h"
#include "game/level/EnemyStats.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelSet.h"
#include "game/gestures/SkinScheme.h"
#include "game/shell/SoundAsset.h"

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
