// The Garden on a phone, held upright and on its side, and in a desktop
// window: the lawn with its HUD, then a cat tapped through the pointer with
// its action bar open and its item tiles shown; nothing is drawn off the
// screen and every control is a finger's size.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/camera.h"
#include "engine/testing/screen_fit.h"
#include "engine/ui/rect_node.h"
#include "game/colour_kit/QuibraExtensions.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/GardenCats.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::PointerActionType;

class GardenScreens : public kittest::KitContentTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
  GardenScreens() : KitContentTest(5, 1.0 / 60.0) {}

  void SetUp() override {
    KitContentTest::SetUp();
    const auto [width, height] = GetParam();
    engine::Screen::SetSize(width, height);
    w.ui();
    w.input();
    CopyShippedContent();
    ASSERT_TRUE(LoadScene("Garden"));
    w.StepFrames(1);
    garden = w.world().FindFirst<GardenCats>();
    ASSERT_NE(garden, nullptr);
  }
  void TearDown() override { engine::Screen::SetSize(1280, 720); }

  void Check(const std::string& screen) {
    w.StepFrames(2);
    for (const std::string& fault : engine::testing::ScreenFitFaults(w.world(), 44.0f))
      ADD_FAILURE() << screen << ": " << fault;
  }

  // A press and release at a point of the screen (pixels, origin bottom-left).
  void TapScreen(engine::Vec2 s) {
    const engine::Vec2 window(s.x, static_cast<float>(engine::Screen::height()) - s.y);
    const double now = w.world().time().unscaledTime();
    w.pointer().Add(now + 0.02, PointerActionType::Move, window);
    w.pointer().Add(now + 0.02, PointerActionType::Press, window);
    w.pointer().Add(now + 0.08, PointerActionType::Release, window);
    w.StepSeconds(0.1);
  }

  GardenCats* garden = nullptr;
};

TEST_P(GardenScreens, TheLawnACatsBarAndItsItemTilesFitWithFingerSizedControls) {
  w.StepSeconds(0.5);
  Check("the lawn");
  const engine::Camera* camera = engine::Camera::main(w.world());
  ASSERT_NE(camera, nullptr);
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // Each cat whose middle shows on the screen, tapped in turn: a cat near an
  // edge opens its bar there too.
  int tapped = 0;
  for (const auto& model : garden->cats()) {
    const engine::Vec3 s = camera->WorldToScreen(model->node().position() + engine::Vec3(0.0f, 0.55f, 0.0f));
    if (s.z <= 0.0f || s.x < 30.0f || s.y < 30.0f || s.x > width - 30.0f || s.y > height - 30.0f) continue;
    const bool underABar = std::any_of(garden->cats().begin(), garden->cats().end(), [&](const auto& other) {
      return other->Selected() && other->menuBar->ClickedOn(s);
    });
    if (underABar) continue;
    TapScreen({s.x, s.y});
    if (!model->Selected()) continue;
    ++tapped;
    Check("the bar of cat " + std::to_string(tapped));
    const engine::RectNode* items = model->menuBar->consumablesButton->Find<engine::RectNode>();
    ASSERT_NE(items, nullptr);
    TapScreen(QuibraExtensions::GetScreenRect(*items, camera).center());
    ASSERT_EQ(model->menuBar->State(), MenuBar::STATE::CONSUMABLES);
    Check("the item tiles of cat " + std::to_string(tapped));
  }
  EXPECT_GE(tapped, 1) << "no cat in view opened its bar";
}

INSTANTIATE_TEST_SUITE_P(Phone, GardenScreens,
                         ::testing::Values(std::tuple{390, 844}, std::tuple{844, 390}, std::tuple{1280, 720}),
                         [](const auto& tested) {
                           return std::to_string(std::get<0>(tested.param)) + "x" +
                                  std::to_string(std::get<1>(tested.param));
                         });

}  // namespace
