/*
 * Checks that scripted presses and releases reach both a UI button and a pointer-listening
 * component in one headless world. Events are queued with times, stepping the world plays them,
 * and both receivers append to one shared journal, so a single comparison covers what arrived, in
 * which order and how often.
 */
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/input/pointer_input.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"

namespace {

using engine::PointerActionType;
using engine::Vec2;

struct Listener : engine::Component {
  std::vector<std::string>* journal = nullptr;
  void OnCreate() override {
    // The handler reads journal when the message arrives, not here, so the fixture can set the
    // pointer after attaching the component but must do so before any press.
    OnMessage("OnPointerPress", [this](const engine::MessageValue&) { journal->push_back("cursor press"); });
  }
};

class BridgeTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Screen::SetSize(1000, 500);
    w.ui();
    auto& canvasObject = w.Create("Canvas");
    canvasObject.Attach<engine::RectNode>();
    auto& canvas = canvasObject.Attach<engine::Canvas>();
    canvas.scaling = engine::CanvasScaling::FixedPixels;
    auto& buttonObject = w.Create("Button", &canvasObject);
    auto& rect = buttonObject.Attach<engine::RectNode>();
    // 100 x 100 at the bottom-left corner of the screen.
    rect.anchors({Vec2(0.0f), Vec2(0.0f)});
    rect.pivot(Vec2(0.0f));
    rect.sizeOffset(Vec2(100.0f));
    buttonObject.Attach<engine::Image>();
    auto& button = buttonObject.Attach<engine::Button>();
    click = button.onClick.Subscribe([this] { journal.push_back("click"); });
    auto& cursor = w.Create("Cursor");
    cursor.Attach<engine::PointerInput>();
    cursor.Attach<Listener>().journal = &journal;
  }
  // The screen size is static state that outlives the fixture.
  void TearDown() override { engine::Screen::SetSize(1280, 720); }

  std::vector<std::string> journal;
  engine::Subscription click;
  // Declared last, so destroyed first, while the journal its callbacks write to still exists.
  engine::testing::HeadlessWorld w;
};

TEST_F(BridgeTest, OnePointerReachesWidgetsAndPointerInputComponents) {
  // Window pixels are top-left based: y 450 is 50 px above the bottom edge.
  w.pointer().Add(0.1, PointerActionType::Press, Vec2(50.0f, 450.0f));
  w.pointer().Add(0.2, PointerActionType::Release, Vec2(50.0f, 450.0f));
  w.StepSeconds(0.3);
  EXPECT_EQ(journal, (std::vector<std::string>{"cursor press", "click"}));
}

TEST_F(BridgeTest, PressOutsideTheWidgetDoesNotClickIt) {
  // Window y 50 is 450 px above the bottom edge, far over the 100 px high button, yet the cursor
  // component still hears the press.
  w.pointer().Add(0.1, PointerActionType::Press, Vec2(50.0f, 50.0f));
  w.pointer().Add(0.2, PointerActionType::Release, Vec2(50.0f, 50.0f));
  w.StepSeconds(0.3);
  EXPECT_EQ(journal, (std::vector<std::string>{"cursor press"}));
}

}  // namespace
