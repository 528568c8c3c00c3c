#include "game/garden/GardenCats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/creatures/CatModel.h"
#include "game/colour_kit/QuibraExtensions.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/fishing/Fish.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::LogLevel;
using engine::PointerActionType;

// The shipped scene "Garden", played through the pointer.
class GardenTest : public kittest::KitContentTest {
protected:
  GardenTest() : KitContentTest(5, 1.0 / 60.0) {}

  void SetUp() override {
    KitContentTest::SetUp();
    engine::Screen::SetSize(1280, 720);
    w.ui();
    w.input();
    CopyShippedContent();
    ASSERT_TRUE(LoadScene("Garden"));
    w.StepFrames(1);  // the scene's first frame: the garden breeds its cats
    garden = w.world().FindFirst<GardenCats>();
    ASSERT_NE(garden, nullptr);
  }

  // A tap where a world point shows on the screen.
  void TapAt(engine::Vec3 world) {
    const engine::Vec3 s = engine::Camera::main(w.world())->WorldToScreen(world);
    const engine::Vec2 window(s.x, static_cast<float>(engine::Screen::height()) - s.y);
    const double now = w.world().time().unscaledTime();
    w.pointer().Add(now + 0.02, PointerActionType::Move, window);
    w.pointer().Add(now + 0.02, PointerActionType::Press, window);
    w.pointer().Add(now + 0.08, PointerActionType::Release, window);
    w.StepSeconds(0.1);
  }

  std::vector<std::string> Faults() {
    std::vector<std::string> out;
    for (const auto& r : w.log().records())
      if (r.level != LogLevel::Info) out.push_back(r.message);
    return out;
  }

  GardenCats* garden = nullptr;
};

TEST_F(GardenTest, FamiliesAndStraysLiveTheirMinute) {
  ASSERT_EQ(garden->cats().size(), 9u);
  // Each family's kitten is plain: only its colour comes from the parents.
  for (std::size_t kitten : {2u, 5u}) {
    const Apparence& k = garden->cats()[kitten]->Cat->Apparence;
    EXPECT_EQ(k.shape, CAT_SHAPE::NONE);
    EXPECT_TRUE(k.male);
    EXPECT_EQ(k.eyesColor, CAT_EYES_COLOR::LIGHT_GREEN);
  }
  for (std::size_t stray = 6; stray < 9; ++stray)
    EXPECT_NE(garden->cats()[stray]->Cat->Apparence.shape, CAT_SHAPE::NONE) << "strays show a pattern";
  std::set<CAT_COLOR> colours;
  for (const auto& model : garden->cats()) colours.insert(model->Cat->Apparence.color);
  EXPECT_GE(colours.size(), 4u);
  EXPECT_EQ(w.log().Count(LogLevel::Info, "CatModel.Refresh()"), 9u);
  EXPECT_TRUE(garden->cats()[2]->Selected());
  EXPECT_TRUE(garden->cats()[2]->menuBar->object().active());

  std::set<CAT_STATE> states;
  for (int second = 0; second < 60; ++second) {
    w.StepSeconds(1.0);
    for (const auto& model : garden->cats())
      if (model) states.insert(model->State);
  }
  EXPECT_GE(states.size(), 8u) << "the cats keep busy";
  EXPECT_EQ(garden->cats()[2]->State, CAT_STATE::MENU) << "the selected cat waits under its bar";
  const CatModel& last = *garden->cats().back();
  EXPECT_EQ(last.State, CAT_STATE::DEAD);
  EXPECT_TRUE(last.tombModel) << "dead at 25 s, a tomb 10 s later";
  EXPECT_FALSE(w.world().FindAll<Fish>().empty()) << "the pond keeps its fish";
  EXPECT_TRUE(Faults().empty()) << Faults().front();
}

TEST_F(GardenTest, ATappedCatSitsUnderItsBarEatsWhenFoodIsHeldAndTheLawnLetsItGo) {
  w.StepSeconds(0.5);
  CatModel& first = *garden->cats()[2];
  // A cat in view whose middle is not under the open bar.
  CatModel* other = nullptr;
  engine::Vec3 middle{0.0f};
  for (const auto& model : garden->cats()) {
    if (model.get() == &first) continue;
    middle = model->node().ToWorld({0.0f, 0.55f, 0.05f});
    const engine::Vec3 s = engine::Camera::main(w.world())->WorldToScreen(middle);
    if (!first.menuBar->ClickedOn(s) && s.x > 0 && s.y > 0 && s.x < 1280 && s.y < 720) {
      other = model.get();
      break;
    }
  }
  ASSERT_NE(other, nullptr);
  TapAt(middle);
  EXPECT_TRUE(other->Selected());
  EXPECT_FALSE(first.Selected());
  EXPECT_TRUE(other->menuBar->object().active());
  EXPECT_EQ(other->menuBar->State(), MenuBar::STATE::ACTIONS);

  EXPECT_EQ(other->State, CAT_STATE::MENU);
  EXPECT_EQ(first.State, CAT_STATE::IDLE) << "the cat let go returns to its life";

  // Its bar's food button, held: the cat eats and stays put under the bar.
  const engine::Vec3 before = other->node().position();
  auto* food = other->menuBar->foodButton->Find<engine::RectNode>();
  w.StepFrames(2);
  const engine::Rect r = QuibraExtensions::GetScreenRect(*food, engine::Camera::main(w.world()));
  const engine::Vec2 window(r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2));
  const double now = w.world().time().unscaledTime();
  w.pointer().Add(now + 0.02, PointerActionType::Move, window);
  w.pointer().Add(now + 0.02, PointerActionType::Press, window);
  w.pointer().Add(now + 1.3, PointerActionType::Release, window);
  w.StepSeconds(1.2);
  EXPECT_EQ(other->State, CAT_STATE::EAT);
  EXPECT_TRUE(other->Selected()) << "a tap on the bar is the bar's";
  w.StepSeconds(6.0);
  EXPECT_EQ(other->node().position(), before);

  TapAt({0.0f, 0.0f, -2.8f});  // bare lawn in front of the garden
  EXPECT_FALSE(other->Selected());
  EXPECT_FALSE(other->menuBar->object().active());
}

TEST_F(GardenTest, ALeapingFishIsCaughtWithATap) {
  Fish* leaping = nullptr;
  for (int frame = 0; frame < 60 * 40 && !leaping; ++frame) {
    w.StepFrames(1);
    for (Fish* fish : w.world().FindAll<Fish>())
      if (fish->currentState == Fish::FishState::JUMPING && fish->jumpTimer < 0.1f) leaping = fish;
  }
  ASSERT_NE(leaping, nullptr) << "some fish leaps within 40 s";
  const bool good = leaping->IsGoodToCatch();
  const int weight = leaping->Weight();
  // Aim where the fish will be when the tap lands, a few frames on.
  const engine::Vec3 at = leaping->node().position() + engine::Vec3(0.0f, 0.35f, 0.0f);
  const engine::Ref<engine::SceneObject> fish = &leaping->object();
  TapAt(at);
  EXPECT_FALSE(fish) << "caught and gone";
  const std::string expected = good ? "Fish of weight " + std::to_string(weight) + "g caught!"
                                    : "Wrong fish caught, you lost a life!";
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, expected));
  const auto* label = w.world().Find("Canvas HUD/Catch")->Find<engine::Text>();
  EXPECT_EQ(label->text, good ? "1 fish, " + std::to_string(weight) + " g caught; 3 lives left"
                              : "0 fish, 0 g caught; 2 lives left");
}

}  // namespace
