// Every screen of the game on a phone, held upright and on its side: the menu
// and its panels, each tutorial page, play, the pause and the results, reached
// through the pointer as a player reaches them; nothing is drawn off the
// screen, every button a player can press is a finger's size, no two of them
// overlap, and every panel over the menu or a running level dims what it covers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/screen_fit.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_node.h"
#include "game/level/KillFeedback.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelSet.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/LevelLaunch.h"
#include "tests/game/shipped_scenes.h"

namespace {

// The least a touch target is across, in screen points.
constexpr float kFinger = 44.0f;
// The least opacity of the shade a panel lays over what it covers.
constexpr float kShade = 0.4f;

// A screen: its size in pixels and its pixels per point (3 in a phone's browser).
using Screen = std::tuple<int, int, float>;

class PhoneScreens : public ::testing::TestWithParam<Screen> {
protected:
  void SetUp() override {
    const auto [width, height, density] = GetParam();
    engine::Screen::SetSize(width, height);
    engine::Screen::SetPixelDensity(density);
  }
  void TearDown() override {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetPixelDensity(1.0f);
    engine::Screen::SetSafeAreaInsets({});
  }

  // The faults of what shows now, each line led by the screen's name; on a
  // screen with a panel over the rest, the panel's root canvas.
  void Check(const std::string& screen, const char* panel = nullptr) {
    game.w.StepFrames(2);
    for (const std::string& fault :
         engine::testing::ScreenFitFaults(game.w.world(), kFinger * engine::Screen::pixelDensity()))
      ADD_FAILURE() << screen << ": " << fault;
    if (!panel) return;
    const engine::SceneObject* root = game.w.world().Find(panel);
    ASSERT_NE(root, nullptr) << screen << ": no " << panel;
    for (const std::string& fault : engine::testing::ShadeFaults(*root, kShade))
      ADD_FAILURE() << screen << ": " << fault;
  }

  // Taps the button at a path of the loaded scenes.
  void Tap(const std::string& path) {
    const engine::SceneObject* object = game.w.world().Find(path);
    ASSERT_NE(object, nullptr) << path;
    const engine::Button* button = object->Find<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->IsInteractable()) << path;
    game.Tap(*button);
  }

  gametest::ShippedGame game;
};

TEST_P(PhoneScreens, TheMenuAndItsPanelsFitWithFingerSizedButtons) {
  ASSERT_TRUE(game.Boot());
  Check("the menu");
  Tap("Canvas/LevelList/Viewport/Content/Level 1");
  Check("the level panel");
  Tap("Canvas/LevelList/Viewport/Content/Level 1/LevelPanel/Close");
  const struct {
    const char* button;
    const char* panel;
  } panels[] = {{"Shop", "ShopPanel"},
                {"Customize", "CustomizePanel"},
                {"Settings", "SettingsPanel"},
                {"Credits", "CreditsPanel"}};
  for (const auto& p : panels) {
    Tap(std::string("Canvas/MenuButtons/") + p.button);
    Check(p.panel, p.panel);
    Tap(std::string(p.panel) + "/Frame/Close");
    const engine::SceneObject* panel = game.w.world().Find(p.panel);  // finds active objects only
    ASSERT_TRUE(panel == nullptr || !panel->activeInTree()) << p.panel << " did not close";
  }
}

TEST_P(PhoneScreens, EveryTutorialPagePlayPauseAndTheResultsFitWithFingerSizedButtons) {
  ASSERT_TRUE(game.Boot());
  const LevelSet* levels = Global::PlayerStatsManager::instance->levels;
  ASSERT_NE(levels, nullptr);
  int pages = 0;
  for (int index = 0; index < static_cast<int>(levels->levels.size()); ++index) {
    const int page = levels->levels[static_cast<std::size_t>(index)]->displayTuto;
    if (page == 0) continue;
    ASSERT_TRUE(LaunchLevel(index));
    ASSERT_TRUE(game.SettleIn("Game"));
    // The page comes before the level starts, over a field where nothing
    // moves yet: it shows the field as it is, with no shade.
    Check("tutorial page " + std::to_string(page));
    ++pages;
  }
  EXPECT_GE(pages, 6);

  // The last level launched: its play control, then a pause, then its end.
  Tap("Canvas Tutorial/Play");
  Check("play");
  Tap("Canvas Play/Pause");
  Check("the pause", "Canvas Pause");
  Tap("Canvas Pause/Resume");
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 1.0);
  ASSERT_TRUE(game.w.world().Find("Canvas GameOver")->activeInTree());
  Check("the results", "Canvas GameOver");
}

// A phone's notch and rounded corners on the side they are held on, and its
// home bar below, in pixels.
engine::ScreenInsets PhoneInsets(int width, int height, float density) {
  const engine::ScreenInsets points =
      width < height ? engine::ScreenInsets{47, 0, 34, 0} : engine::ScreenInsets{0, 47, 21, 47};
  return {points.top * density, points.right * density, points.bottom * density, points.left * density};
}

// Whether the object's rectangle, and (`below`) every one below it, lies
// inside the screen less the insets; one line per rectangle that does not.
void ExpectInside(const engine::SceneObject& object, const engine::ScreenInsets& insets, bool below = true) {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (const engine::RectNode* rect = object.Find<engine::RectNode>(); rect && object.activeInTree()) {
    const engine::Rect r = rect->screenRect();
    EXPECT_TRUE(r.xMin() >= insets.left - 0.5f && r.xMax() <= width - insets.right + 0.5f &&
                r.yMin() >= insets.bottom - 0.5f && r.yMax() <= height - insets.top + 0.5f)
        << object.name() << " at (" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
  }
  if (!below) return;
  for (int i = 0; const engine::SceneObject* child = object.child(i); ++i) ExpectInside(*child, insets);
}

TEST_P(PhoneScreens, TheHudAndTheMenusRowsKeepClearOfThePhonesNotchAndBars) {
  const auto [width, height, density] = GetParam();
  const engine::ScreenInsets insets = PhoneInsets(width, height, density);
  engine::Screen::SetSafeAreaInsets(insets);
  ASSERT_TRUE(game.Boot());
  game.w.StepFrames(2);
  // The level list's own rectangle: its buttons scroll past it.
  for (const char* path : {"Canvas/Title", "Canvas/LevelList", "Canvas/MenuButtons", "StarCounter/Badge"}) {
    SCOPED_TRACE(path);
    const engine::SceneObject* object = game.w.world().Find(path);
    ASSERT_NE(object, nullptr);
    ExpectInside(*object, insets, std::string_view(path) != "Canvas/LevelList");
  }
  Check("the menu");
  // The tall panels' close controls stay clear of the star counter, which the
  // insets move down.
  const engine::Rect badge = game.w.world().Find("StarCounter/Badge")->Find<engine::RectNode>()->screenRect();
  for (const std::string panel : {"ShopPanel", "CustomizePanel"}) {
    Tap("Canvas/MenuButtons/" + std::string(panel == "ShopPanel" ? "Shop" : "Customize"));
    ExpectInside(*game.w.world().Find(panel + "/Frame"), insets, false);
    const engine::Rect close = game.w.world().Find(panel + "/Frame/Close")->Find<engine::RectNode>()->screenRect();
    EXPECT_TRUE(close.yMax() <= badge.yMin() || close.yMin() >= badge.yMax() || close.xMax() <= badge.xMin() ||
                close.xMin() >= badge.xMax())
        << panel << ": its close control lies under the star counter";
    Tap(panel + "/Frame/Close");
  }
  ASSERT_TRUE(LaunchLevel(1));  // a level without a tutorial page: the HUD shows at once
  ASSERT_TRUE(game.SettleIn("Game"));
  game.w.StepFrames(2);
  const engine::SceneObject* hud = game.w.world().Find("Canvas Play");
  ASSERT_NE(hud, nullptr);
  // The kill feedback follows the enemies over the whole field: it is no part of the HUD.
  for (int i = 0; const engine::SceneObject* part = hud->child(i); ++i)
    if (!part->Find<Game::KillFeedback>()) ExpectInside(*part, insets);
  Check("play");
  engine::Screen::SetSafeAreaInsets({});
}

// The bounds of a world box as the camera sees it, in screen pixels.
engine::Rect SeenBounds(const engine::Camera& camera, const engine::Bounds& box) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 lo = box.min(), hi = box.max();
    const engine::Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const engine::Vec3 s = camera.WorldToScreen(p);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// A phone on its side sees the castle fill the screen's height, its towers
// near the top corners. (Upright, the far gate runs the width of the screen's
// top, and the HUD's rows sit on its wall, clear of the ground enemies walk on.)
class SidewaysPhoneScreens : public PhoneScreens {};

TEST_P(SidewaysPhoneScreens, TheHudKeepsClearOfTheCastle) {
  const auto [width, height, density] = GetParam();
  engine::Screen::SetSafeAreaInsets(PhoneInsets(width, height, density));
  ASSERT_TRUE(game.Boot());
  ASSERT_TRUE(LaunchLevel(1));
  ASSERT_TRUE(game.SettleIn("Game"));
  game.w.StepFrames(2);
  const engine::Camera* camera = engine::Camera::main(game.w.world());
  ASSERT_NE(camera, nullptr);
  const engine::SceneObject* gates = game.w.world().Find("Gates");
  const engine::SceneObject* hud = game.w.world().Find("Canvas Play");
  ASSERT_TRUE(gates && hud);
  const auto towers = gates->FindAllInChildren<engine::MeshRenderer>();
  ASSERT_EQ(towers.size(), 2u);
  for (const engine::MeshRenderer* tower : towers) {
    const engine::Rect seen = SeenBounds(*camera, tower->bounds());
    for (int i = 0; const engine::SceneObject* part = hud->child(i); ++i) {
      const engine::RectNode* rect = part->Find<engine::RectNode>();
      if (part->Find<Game::KillFeedback>() || !rect || !part->activeInTree()) continue;
      const engine::Rect r = rect->screenRect();
      const bool clear =
          r.xMax() <= seen.xMin() || r.xMin() >= seen.xMax() || r.yMax() <= seen.yMin() || r.yMin() >= seen.yMax();
      EXPECT_TRUE(clear) << part->name() << " (" << r.width << "x" << r.height << " at " << r.x << ", " << r.y
                         << ") lies over " << tower->object().name() << " (" << seen.width << "x" << seen.height
                         << " at " << seen.x << ", " << seen.y << ")";
    }
  }
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& tested) {
  return std::to_string(std::get<0>(tested.param)) + "x" + std::to_string(std::get<1>(tested.param)) + "at" +
         std::to_string(static_cast<int>(std::get<2>(tested.param)));
}

INSTANTIATE_TEST_SUITE_P(Phone, PhoneScreens,
                         ::testing::Values(Screen{390, 844, 1.0f}, Screen{844, 390, 1.0f}, Screen{1170, 2532, 3.0f},
                                           Screen{2532, 1170, 3.0f}),
                         ScreenName);
INSTANTIATE_TEST_SUITE_P(Phone, SidewaysPhoneScreens,
                         ::testing::Values(Screen{844, 390, 1.0f}, Screen{2532, 1170, 3.0f}), ScreenName);

}  // namespace
