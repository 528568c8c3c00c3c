// The Garden on a phone, held upright and on its side, in a phone's browser
// (three pixels to the point) and in a desktop window: the lawn with its HUD,
// then a cat tapped through the pointer with its action bar open and its item
// tiles shown; nothing is drawn off the screen, every control is a finger's
// size in points and no two controls overlap.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/screen_fit.h"
#include "engine/ui/rect_node.h"
#include "game/colour_kit/QuibraExtensions.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/GardenCats.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::PointerActionType;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const engine::Rect& r) {
  return std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + " at (" +
         std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ")";
}

// A world box as the camera sees it: its bounds on the screen and its
// nearest corner's depth.
struct SeenBox {
  engine::Rect rect;
  float nearest = 0.0f;
};

SeenBox SeenBounds(const engine::Camera& camera, const engine::Bounds& box) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, nearest = 1e9f;
  const engine::Vec3 lo = box.min(), hi = box.max();
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const engine::Vec3 s = camera.WorldToScreen(p);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    nearest = std::min(nearest, s.z);
  }
  return {{x0, y0, x1 - x0, y1 - y0}, nearest};
}

// A screen: its size in pixels and its pixels per point.
using Screen = std::tuple<int, int, float>;

// The least a touch target is across, in points.
constexpr float kFinger = 44.0f;

class GardenScreens : public kittest::KitContentTest, public ::testing::WithParamInterface<Screen> {
protected:
  GardenScreens() : KitContentTest(5, 1.0 / 60.0) {}

  void SetUp() override {
    KitContentTest::SetUp();
    const auto [width, height, density] = GetParam();
    engine::Screen::SetSize(width, height);
    engine::Screen::SetPixelDensity(density);
    w.ui();
    w.input();
    CopyShippedContent();
    ASSERT_TRUE(LoadScene("Garden"));
    w.StepFrames(1);
    garden = w.world().FindFirst<GardenCats>();
    ASSERT_NE(garden, nullptr);
  }
  void TearDown() override {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetPixelDensity(1.0f);
  }

  void Check(const std::string& screen) {
    w.StepFrames(2);
    const float finger = kFinger * engine::Screen::pixelDensity();
    for (const std::string& fault : engine::testing::ScreenFitFaults(w.world(), finger))
      ADD_FAILURE() << screen << ": " << fault;
  }

  // Whether the open bar can be read and pressed whole: it lies clear of the
  // HUD's texts along the screen's top, and nothing of the garden (a prop, a
  // tree, a cat) stands between it and the camera where it shows.
  void CheckBar(const std::string& screen, const MenuBar& bar) {
    const engine::Camera* camera = engine::Camera::main(w.world());
    const engine::RectNode* barRect = bar.object().Find<engine::RectNode>();
    ASSERT_TRUE(camera && barRect);
    const engine::Rect shown = barRect->screenRect();
    const engine::SceneObject* hud = w.world().Find("Canvas HUD");
    ASSERT_NE(hud, nullptr);
    for (int i = 0; const engine::SceneObject* part = hud->child(i); ++i) {
      const engine::Rect r = part->Find<engine::RectNode>()->screenRect();
      EXPECT_FALSE(Overlap(r, shown)) << screen << ": the bar " << Describe(shown) << " lies over the HUD's "
                                      << part->name() << " " << Describe(r);
    }
    float barDepth = 0.0f;
    for (const engine::Vec3& corner : barRect->GetWorldCorners())
      barDepth = std::max(barDepth, camera->WorldToScreen(corner).z);
    const auto expectBehind = [&](const engine::Renderer& renderer, const engine::Bounds& box) {
      if (!renderer.isVisible() || renderer.node().IsChildOf(bar.node())) return;
      const SeenBox seen = SeenBounds(*camera, box);
      if (!Overlap(seen.rect, shown)) return;
      EXPECT_GT(seen.nearest, barDepth) << screen << ": " << renderer.object().name() << " stands " << seen.nearest
                                        << " from the camera, before the bar at " << barDepth;
    };
    for (const engine::MeshRenderer* r : w.world().FindAll<engine::MeshRenderer>()) expectBehind(*r, r->bounds());
    for (const engine::SkinnedMeshRenderer* r : w.world().FindAll<engine::SkinnedMeshRenderer>())
      expectBehind(*r, engine::TransformBounds(r->localBounds(), r->node().localToWorld()));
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
  const float edge = 30.0f * engine::Screen::pixelDensity();
  // Each cat whose middle shows on the screen, tapped in turn: a cat near an
  // edge opens its bar there too.
  int tapped = 0;
  for (const auto& model : garden->cats()) {
    const engine::Vec3 s = camera->WorldToScreen(model->node().position() + engine::Vec3(0.0f, 0.55f, 0.0f));
    if (s.z <= 0.0f || s.x < edge || s.y < edge || s.x > width - edge || s.y > height - edge) continue;
    const bool underABar = std::any_of(garden->cats().begin(), garden->cats().end(), [&](const auto& other) {
      return other->Selected() && other->menuBar->ClickedOn(s);
    });
    if (underABar) continue;
    TapScreen({s.x, s.y});
    if (!model->Selected()) continue;
    ++tapped;
    Check("the bar of cat " + std::to_string(tapped));
    CheckBar("the bar of cat " + std::to_string(tapped), *model->menuBar);
    const engine::RectNode* items = model->menuBar->consumablesButton->Find<engine::RectNode>();
    ASSERT_NE(items, nullptr);
    TapScreen(QuibraExtensions::GetScreenRect(*items, camera).center());
    ASSERT_EQ(model->menuBar->State(), MenuBar::STATE::CONSUMABLES);
    Check("the item tiles of cat " + std::to_string(tapped));
    CheckBar("the item tiles of cat " + std::to_string(tapped), *model->menuBar);
  }
  EXPECT_GE(tapped, 1) << "no cat in view opened its bar";
}

INSTANTIATE_TEST_SUITE_P(Phone, GardenScreens,
                         ::testing::Values(Screen{390, 844, 1.0f}, Screen{844, 390, 1.0f}, Screen{1170, 2532, 3.0f},
                                           Screen{2532, 1170, 3.0f}, Screen{1280, 720, 1.0f}),
                         [](const auto& tested) {
                           return std::to_string(std::get<0>(tested.param)) + "x" +
                                  std::to_string(std::get<1>(tested.param)) + "at" +
                                  std::to_string(static_cast<int>(std::get<2>(tested.param)));
                         });

}  // namespace
