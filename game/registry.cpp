/*
 * Fills one registry with the types of the engine, the game and the creature kit, each game and
 * kit type under a text name. RegisterContentTypes is the way in and hands the same registry to
 * three steps in turn. The two local functions are flat lists that differ only in the types they
 * cover: data goes in through Record, and behaviour attached to scene objects goes in through
 * Component. Nothing is kept here between calls, as all results land in the registry passed in.
 */
#include "game/registry.h"

#include "engine/assets/engine_types.h"
#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/creatures/Billboard.h"
#include "game/creatures/ButtonLongPress.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/Interface.h"
#include "game/creatures/ItemUI.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/BarFaceSwitch.h"
#include "game/garden/BarOnScreen.h"
#include "game/garden/GardenCats.h"
#include "game/garden/GardenTapInput.h"
#include "game/garden/fishing/Fish.h"
#include "game/garden/fishing/FishSettings.h"
#include "game/garden/fishing/FishSpawner.h"
#include "game/garden/props/Cow.h"
#include "game/garden/props/Rotate.h"
#include "game/garden/props/Roulotte.h"
#include "game/garden/props/Set.h"
#include "game/gestures/CaptureRing.h"
#include "game/gestures/CirclePatternDetector.h"
#include "game/gestures/ClickAndKill.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/CutPatternDetector.h"
#include "game/gestures/MissFlash.h"
#include "game/gestures/SkinScheme.h"
#include "game/gestures/TapPatternDetector.h"
#include "game/gestures/TrailSkinManager.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyEndTrigger.h"
#include "game/level/EnemySpawner.h"
#include "game/level/EnemyStats.h"
#include "game/level/GameManager.h"
#include "game/level/KillFeedback.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelSet.h"
#include "game/level/ResultsCanvas.h"
#include "game/level/ScoreBoard.h"
#include "game/level/TutorialCanvas.h"
#include "game/level/TutorialPage.h"
#include "game/menus/CurrencyCanvas.h"
#include "game/menus/CustomizeCanvas.h"
#include "game/menus/CustomizeItem.h"
#include "game/menus/EmailController.h"
#include "game/menus/LevelButtonLook.h"
#include "game/menus/LevelListSnap.h"
#include "game/menus/MenuManager.h"
#include "game/menus/QuitButton.h"
#include "game/menus/SettingsCanvas.h"
#include "game/menus/ShopCanvas.h"
#include "game/menus/ShopItem.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/FullscreenToggle.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/MasterVolume.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/SceneTransitionManager.h"
#include "game/shell/SoundAsset.h"
#include "game/shell/SoundCollection.h"
#include "game/shell/SoundManager.h"
#include "game/shell/SoundToggle.h"
#include "game/shell/StartGame.h"
#include "game/shell/TargetRefreshRatemanager.h"
#include "game/shell/UIButtonAudio.h"

namespace slicefield {

namespace {

// Each text repeats the class name without its namespace, so Global::SoundManager and
// Game::GameManager become plain "SoundManager" and "GameManager". The names of both lists
// therefore share one flat space, and two classes that differ only by namespace would need
// different texts. The text is a separate literal: renaming a class in C++ does not change it.
void RegisterGame(engine::Registry& registry) {
  registry.Record<EnemyStats>("EnemyStats");
  registry.Record<LevelComposition>("LevelComposition");
  registry.Record<LevelSet>("LevelSet");
  // Records are what components refer to by pointer: PlayerStatsManager, for one, lists SkinScheme
  // records in availableSkins and reaches its levels through a LevelSet.
  registry.Record<SkinScheme>("SkinScheme");
  registry.Record<SoundAsset>("SoundAsset");
  registry.Record<SoundCollection>("SoundCollection");
  // Registering the type creates no instance. The single-instance rule is kept by the component
  // itself, which claims its place in OnCreate.
  registry.Component<Global::PlayerStatsManager>("PlayerStatsManager");
  registry.Component<SceneTransitionManager>("SceneTransitionManager");
  registry.Component<LoadingScreen>("LoadingScreen");
  registry.Component<StartGame>("StartGame");
  registry.Component<TargetRefreshRateManager>("TargetRefreshRateManager");
  registry.Component<Global::SoundManager>("SoundManager");
  registry.Component<Global::MusicPlayer>("MusicPlayer");
  registry.Component<Global::MasterVolume>("MasterVolume");
  registry.Component<Global::SoundToggle>("SoundToggle");
  registry.Component<Global::FullscreenToggle>("FullscreenToggle");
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
  // No header above is named after this type; its declaration comes in through one of the others,
  // so take care when trimming the includes.
  registry.Component<Game::CutSphereCollisionDetector>("CutSphereCollisionDetector");
  registry.Component<Game::TapPatternDetector>("TapPatternDetector");
  registry.Component<Game::ClickAndKill>("ClickAndKill");
  registry.Component<Game::MissFlash>("MissFlash");
  registry.Component<Game::CaptureRing>("CaptureRing");
  registry.Component<Game::KillFeedback>("KillFeedback");
  registry.Component<TrailSkinManager>("TrailSkinManager");
  registry.Component<Menu::MenuManager>("MenuManager");
  registry.Component<Menu::LevelButtonLook>("LevelButtonLook");
  registry.Component<Menu::LevelListSnap>("LevelListSnap");
  registry.Component<Menu::ShopCanvas>("ShopCanvas");
  // ShopItem adds no members to SkinEntry but is a type of its own and needs its own line. The
  // shared base SkinEntry has none in this list, and neither has SaveFailureNotice, which Show
  // attaches in code.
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
  // The kit's types are written without a namespace prefix, unlike most of the game's, but their
  // names go into the same registry and must not clash with those of RegisterGame.
  registry.Record<Interface>("Interface");
  registry.Component<CatModel>("CatModel");
  registry.Component<MenuBar>("MenuBar");
  registry.Component<ItemUI>("ItemUI");
  registry.Component<ButtonLongPress>("ButtonLongPress");
  registry.Component<Billboard>("Billboard");
  registry.Record<FishSettings>("FishSettings");
  registry.Component<Fish>("Fish");
  registry.Component<Cow>("Cow");
  // The class name is lower-case although its header is Rotate.h; the text follows the class, not
  // the header.
  registry.Component<rotate>("rotate");
  registry.Component<Set>("Set");
  registry.Component<Roulotte>("Roulotte");
  // The Garden scene's own parts.
  registry.Component<GardenCats>("GardenCats");
  registry.Component<GardenTapInput>("GardenTapInput");
  registry.Component<BarFaceSwitch>("BarFaceSwitch");
  registry.Component<BarOnScreen>("BarOnScreen");
  registry.Component<FishSpawner>("FishSpawner");
}

}  // namespace

// Expects a registry that does not hold these names yet, since every call runs the full list
// again. A new game or kit type needs its header among the includes and a line in one of the two
// local functions; this function stays as it is.
void RegisterContentTypes(engine::Registry& registry, engine::AudioSystem& audio) {
  // The audio system is needed by this step alone; the game and kit lists take only the registry.
  engine::RegisterEngineTypes(registry, audio);
  RegisterGame(registry);
  RegisterKit(registry);
}

}  // namespace slicefield
