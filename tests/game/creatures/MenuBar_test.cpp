/*
 * Sets one cat before a camera in a small scene and checks its bar: the buttons it offers, the
 * tiles it lists, where it counts a click and how it turns to the camera. Selecting the cat opens
 * the bar, and the face switch or the bar's own methods then change what it shows. Frames are
 * stepped before tiles are counted or rectangles measured, since the bar's content and its facing
 * settle as the world runs. One test goes through the pointer; the others call the objects
 * directly.
 */
#include "game/creatures/MenuBar.h"

#include <gtest/gtest.h>

#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/colour_kit/QuibraExtensions.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/Interface.h"
#include "game/creatures/ItemUI.h"
#include "game/garden/BarFaceSwitch.h"
#include "game/garden/GardenFood.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::PointerActionType;

// The Garden's cat with its world-space bar, seen by a camera in front of it.
class MenuBarTest : public kittest::KitContentTest {
protected:
  void SetUp() override {
    KitContentTest::SetUp();
    engine::Screen::SetSize(1280, 720);
    w.ui();
    CopyShippedContent();
    // The scene file must be in the folder before LoadScene, which loads the content database on
    // its first call and does not read the folder again after that.
    content.Write("scenes/BarLab.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -3.2], "components": [{"type": "Camera"}]},
      {"template": "garden/cat", "name": "Cat"}]})");
    ASSERT_TRUE(LoadScene("BarLab"));
    cat = w.world().FindFirst<CatModel>(true);
    ASSERT_NE(cat, nullptr);
    cat->Init(std::make_shared<Cat>(Apparence(CAT_COLOR::ROXY_ORANGEADE), 0.0));
    cat->Refresh();
    bar = cat->menuBar.get();
    ASSERT_NE(bar, nullptr);
  }

  // Reads the button's own flag, not its parents', so a button can count as shown while its whole
  // face or bar is hidden.
  bool Shown(const engine::Ref<engine::SceneObject>& button) const { return button->active(); }
  engine::Rect ScreenRect(const engine::RectNode& node) {
    return QuibraExtensions::GetScreenRect(node, engine::Camera::main(w.world()));
  }

  CatModel* cat = nullptr;
  MenuBar* bar = nullptr;
};

TEST_F(MenuBarTest, TheActionsFaceShowsWhatTheCatsStateAndKindAllow) {
  EXPECT_EQ(bar->State(), MenuBar::STATE::INVALID);
  // Put to sleep before it is selected, so the bar opens on a cat that is already asleep.
  cat->SetState(CAT_STATE::SLEEP, CatModel::kNoLimit);
  cat->Select(true);
  EXPECT_TRUE(bar->actionsSub->object().active());
  EXPECT_FALSE(bar->itemsSub->object().active());
  EXPECT_FALSE(Shown(bar->candyButton));
  EXPECT_FALSE(Shown(bar->consumablesButton));
  EXPECT_FALSE(Shown(bar->foodButton));
  EXPECT_TRUE(Shown(bar->alarmButton));
  EXPECT_TRUE(Shown(bar->sellButton));
  EXPECT_FALSE(Shown(bar->hutchButton));

  // Not asleep, and legendary: the alarm goes, the hutch replaces the sell button.
  // Nothing hidden comes back on its own.
  cat->SetState(CAT_STATE::IDLE, 5.0f);
  // The field is written directly, which tells the bar nothing; the Refresh that follows makes it
  // choose its buttons again.
  cat->Cat->Apparence.legendary = CAT_LEGENDARY::KITSUNE;
  bar->Refresh();
  EXPECT_FALSE(Shown(bar->alarmButton));
  EXPECT_FALSE(Shown(bar->sellButton));
  EXPECT_TRUE(Shown(bar->hutchButton));
  EXPECT_FALSE(Shown(bar->foodButton));
}

TEST_F(MenuBarTest, TheItemsFaceShowsTilesUntilItIsRefreshed) {
  cat->Select(true);
  auto* faces = bar->object().Find<BarFaceSwitch>();
  ASSERT_NE(faces, nullptr);
  faces->ShowCandy();
  EXPECT_EQ(bar->State(), MenuBar::STATE::CANDY);
  EXPECT_FALSE(bar->actionsSub->object().active());
  EXPECT_TRUE(bar->itemsSub->object().active());
  w.StepFrames(1);
  const auto candy = bar->itemsContent->FindAllInChildren<ItemUI>();
  ASSERT_EQ(candy.size(), 1u) << "the candy";
  ASSERT_NE(Interface::Instance()->candyIcon, nullptr);
  EXPECT_EQ(candy[0]->imageIcon->sprite, Interface::Instance()->candyIcon);
  EXPECT_EQ(candy[0]->nbText->text, "3");

  // The items face is another list: the carrot (no garden, so no cats).
  faces->ShowConsumables();
  EXPECT_EQ(bar->State(), MenuBar::STATE::CONSUMABLES);
  w.StepFrames(1);
  const auto tiles = bar->itemsContent->FindAllInChildren<ItemUI>();
  ASSERT_EQ(tiles.size(), 1u) << "the carrot; no garden, so no cats";
  // The count shows the tile's size.
  EXPECT_EQ(tiles[0]->nbText->text, "3");
  EXPECT_EQ(tiles[0]->imageIcon->sprite, Interface::Instance()->carrotIcon);
  EXPECT_NE(Interface::Instance()->carrotIcon, Interface::Instance()->candyIcon);

  // A cat tile is drawn with the cat's flat coat.
  ItemUI& tile = *tiles[0];
  // The same tile is given another item, the model's own cat, in place of the carrot. Refresh then
  // redraws it: the count goes from "3" to "1" and the icon gets a material.
  tile.Init(bar, cat, cat->Cat);
  tile.Refresh();
  EXPECT_EQ(tile.nbText->text, "1");
  EXPECT_EQ(tile.GetItem(), cat->Cat);
  ASSERT_NE(tile.material, nullptr);
  // The tile keeps the material and the icon refers to that same object, so the tile must hold it
  // for as long as the icon is drawn.
  EXPECT_EQ(tile.imageIcon->material, tile.material.get());
  EXPECT_EQ(tile.material->color(), Cat::GetColor(CAT_COLOR::ROXY_ORANGEADE));

  bar->Refresh();
  w.StepFrames(1);
  // Refreshing the bar empties the tile list; the count is taken a frame later, once the old tiles
  // have left the tree.
  EXPECT_EQ(bar->itemsContent->node().children().size(), 0u);
  bar->Back();
  EXPECT_EQ(bar->State(), MenuBar::STATE::ACTIONS);
  EXPECT_TRUE(bar->actionsSub->object().active());
}

TEST_F(MenuBarTest, ClickedOnCountsTheLeftAndBottomEdgesOnly) {
  EXPECT_FALSE(bar->ClickedOn({640.0f, 360.0f, 0.0f})) << "hidden";
  cat->Select(true);
  w.StepFrames(2);  // the billboard turns the bar to the camera
  const engine::Rect r = ScreenRect(*bar->actionsSub);
  // A rectangle with no width or height would have its opposite edges in one place, and the edge
  // checks below would contradict each other.
  ASSERT_GT(r.width, 50.0f);
  ASSERT_GT(r.height, 20.0f);
  const float midX = r.x + r.width / 2, midY = r.y + r.height / 2;
  // The third coordinate plays no part in the hit: 7 works as well as 0.
  EXPECT_TRUE(bar->ClickedOn({midX, midY, 7.0f}));
  EXPECT_TRUE(bar->ClickedOn({r.x, midY, 0.0f}));
  // The range is half open. With x = 500 and width = 200, a click at 500 hits, while 700 and 499
  // miss.
  EXPECT_FALSE(bar->ClickedOn({r.x + r.width, midY, 0.0f}));
  EXPECT_TRUE(bar->ClickedOn({midX, r.y, 0.0f}));
  EXPECT_FALSE(bar->ClickedOn({midX, r.y + r.height, 0.0f}));
  EXPECT_FALSE(bar->ClickedOn({r.x - 1.0f, midY, 0.0f}));
  bar->State(MenuBar::STATE::INVALID);
  EXPECT_FALSE(bar->ClickedOn({midX, midY, 0.0f}));
}

TEST_F(MenuBarTest, TheSleepButtonPutsTheCatToSleepForGood) {
  cat->Select(true);
  w.StepFrames(2);
  const engine::Rect r = ScreenRect(*bar->sleepButton->Find<engine::RectNode>());
  // Screen rectangles count y from the bottom and the pointer from the top, so y is flipped: a
  // button centred at 200 on a screen 720 high is pressed at 520.
  const engine::Vec2 window(r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2));
  const double now = w.world().time().unscaledTime();
  // The events are stamped ahead on the unscaled clock. Stepping 0.3 s passes both the press at
  // 0.05 and the release at 0.15, so the click is complete before the state is read.
  w.pointer().Add(now + 0.05, PointerActionType::Move, window);
  w.pointer().Add(now + 0.05, PointerActionType::Press, window);
  w.pointer().Add(now + 0.15, PointerActionType::Release, window);
  w.StepSeconds(0.3);
  EXPECT_EQ(cat->State, CAT_STATE::SLEEP);
  EXPECT_EQ(cat->alarm, CatModel::kNoLimit);
}

TEST_F(MenuBarTest, TheBarTurnsWithTheCameraFromItsSecondFrame) {
  cat->Select(true);
  engine::Camera* camera = engine::Camera::main(w.world());
  camera->node().rotation(engine::FromEulerDegrees({25.0f, 10.0f, 0.0f}));
  w.StepFrames(1);
  w.StepFrames(1);
  const engine::Quat a = bar->node().rotation(), b = camera->node().rotation();
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped; 1 means that the bar and the camera face the same way.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
  camera->node().rotation(engine::FromEulerDegrees({-5.0f, -30.0f, 0.0f}));
  w.StepFrames(1);
  EXPECT_NEAR(std::abs(glm::dot(bar->node().rotation(), camera->node().rotation())), 1.0f, 1e-5f);
}

}  // namespace
