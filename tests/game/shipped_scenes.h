#pragma once
// The shipped content folder in a headless world with physics, silent audio,
// the UI pointer router and the platform's signals (Escape, focus): booted as
// the program boots it, so tests meet the game's real scenes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/null/null_audio_backend.h"
#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/core/app_signals.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/memory_key_value_store.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "game/level/GameManager.h"
#include "game/registry.h"
#include "game/shell/LevelLaunch.h"
#include "game/shell/SceneTransitionManager.h"

namespace gametest {

class ShippedGame {
public:
  explicit ShippedGame(std::uint64_t seed = 1) : w(seed) {
    engine::Screen::SetSize(1280, 720);
    w.physics();
    w.ui();
    w.world().SetService<engine::KeyValueStore>(&store);
    w.world().SetService<engine::AppSignals>(&signals);
    slicefield::RegisterContentTypes(registry, w.audio());
    if (!db.Load(std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content")) {
      ADD_FAILURE() << db.error().Text();
      return;
    }
    w.world().SetSceneSource(&scenes);
  }
  ~ShippedGame() {
    w.world().DestroyAllObjects();
    w.world().SetService<engine::AppSignals>(nullptr);
    w.world().SetService<engine::KeyValueStore>(nullptr);
  }

  // Boots as the program does and waits for the menu.
  bool Boot() {
    if (!w.world().BeginLoadScene("Boot")) return false;
    return SettleIn("Menu");
  }
  // Boots straight into a level, as `--level N` does, and waits for it.
  bool BootLevel(int index) {
    if (!Boot()) return false;
    if (!LaunchLevel(index)) return false;
    return SettleIn("Game");
  }
  // Steps until no scene change runs and `scene` is the active one.
  bool SettleIn(const std::string& scene, int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      w.StepFrames(1);
      const auto* transitions = SceneTransitionManager::instance.get();
      const auto* active = w.world().activeScene();
      if (transitions && !transitions->isTransitioning() && active && active->name() == scene) {
        w.StepFrames(1);
        return true;
      }
    }
    return false;
  }

  Game::GameManager* manager() { return Game::GameManager::instance.get(); }

  // Buttons a player can press now: on active objects, interactable.
  std::vector<engine::Button*> PressableButtons() {
    std::vector<engine::Button*> out;
    for (engine::Button* b : w.world().FindAll<engine::Button>())
      if (b->IsInteractable()) out.push_back(b);
    return out;
  }
  // A press and release at the middle of the button, through the pointer.
  void Tap(const engine::Button& button) {
    const auto* rect = button.object().Find<engine::RectNode>();
    ASSERT_NE(rect, nullptr) << button.object().name();
    const engine::Vec2 c = rect->screenRect().center();
    const engine::Vec2 window{c.x, static_cast<float>(engine::Screen::height()) - c.y};
    const double t = w.world().time().unscaledTime();
    w.pointer().Add(t + 0.02, engine::PointerActionType::Press, window);
    w.pointer().Add(t + 0.06, engine::PointerActionType::Release, window);
    w.StepSeconds(0.1);
  }
  int OneShotsOf(const std::string& clip) const {
    int n = 0;
    for (const auto& played : const_cast<ShippedGame*>(this)->w.audioHistory().history())
      if (played.oneShot && played.clip.find(clip) != std::string::npos) ++n;
    return n;
  }

  engine::testing::HeadlessWorld w;
  engine::MemoryKeyValueStore store;
  engine::AppSignals signals;
  engine::Registry registry;
  engine::ContentDatabase db{registry};
  engine::ContentSceneSource scenes{db};
};

}  // namespace gametest
