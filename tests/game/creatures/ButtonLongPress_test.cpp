/*
 * Drives a long-press button through scripted pointer events and checks which of its two signals
 * fires and how full its image is. Each test first queues its moves, presses and releases at times
 * counted from the end of the set-up, then steps the world to chosen moments between them.
 * Subscriptions made in the set-up count the clicks and long presses.
 */
#include "game/creatures/ButtonLongPress.h"

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::PointerActionType;
using engine::Vec2;

// A long-press button in the middle of a 1280 x 720 screen, pressed through the pointer.
class ButtonLongPressTest : public kittest::KitContentTest {
protected:
  void SetUp() override {
    KitContentTest::SetUp();
    engine::Screen::SetSize(1280, 720);
    w.ui();
    content.Write("scenes/Press.json", R"({"objects": [
      {"name": "Canvas", "components": [
         {"type": "RectNode", "fields": {"anchors": {"min": [0, 0], "max": [1, 1]}}},
         {"type": "Canvas", "fields": {"scaling": "FixedPixels"}}],
       "children": [{"name": "Hold", "components": [
         {"type": "RectNode", "fields": {"sizeOffset": [200, 100]}},
         {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal"}},
         {"type": "ButtonLongPress"}]}]}]})");
    ASSERT_TRUE(LoadScene("Press"));
    button = w.world().FindFirst<ButtonLongPress>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->icon) << "the image on the button's object";
    clickCount = button->onClick.Subscribe([this] { ++clicks; });
    longPressCount = button->onLongPress.Subscribe([this] { ++longPresses; });
    // Loading may already have moved the clock, so the tests' times are offsets from this moment.
    // It is unscaled time, as in At and StepTo.
    start = w.world().time().unscaledTime();
  }

  void At(double t, PointerActionType type, Vec2 window) { w.pointer().Add(start + t, type, window); }
  // Steps to `t` seconds after the set-up.
  void StepTo(double t) { w.StepSeconds(start + t - w.world().time().unscaledTime()); }
  float fill() const { return button->icon->fillAmount(); }

  ButtonLongPress* button = nullptr;
  double start = 0.0;
  int clicks = 0;
  int longPresses = 0;
  engine::Subscription clickCount;
  engine::Subscription longPressCount;
  const Vec2 on{640.0f, 360.0f};
  const Vec2 off{100.0f, 100.0f};
};

TEST_F(ButtonLongPressTest, HoldingForTheHoldTimeFiresTheLongPressOnceAndLeavesTheImageFull) {
  At(0.1, PointerActionType::Move, on);
  At(0.1, PointerActionType::Press, on);
  At(1.6, PointerActionType::Release, on);
  // The press came at 0.1, so the button has been held for 0.52 s and the image is about half
  // full, which puts the hold time near 1 s. By 1.2 it has been held for 1.1 s and has fired,
  // before the release at 1.6.
  StepTo(0.62);
  EXPECT_TRUE(button->held);
  EXPECT_NEAR(fill(), 0.5f, 0.05f) << "the fill follows the hold";
  EXPECT_EQ(longPresses, 0);
  StepTo(1.2);
  EXPECT_EQ(longPresses, 1);
  EXPECT_FALSE(button->held);
  EXPECT_FLOAT_EQ(fill(), 1.0f);
  StepTo(3.0);
  EXPECT_EQ(longPresses, 1);
  EXPECT_EQ(clicks, 0) << "the release after a long press is no click";
}

TEST_F(ButtonLongPressTest, LeavingTheButtonCancelsItAndRefillsTheImage) {
  At(0.1, PointerActionType::Move, on);
  At(0.1, PointerActionType::Press, on);
  At(0.6, PointerActionType::Move, off);
  At(0.9, PointerActionType::Release, off);
  StepTo(0.5);
  EXPECT_LT(fill(), 0.5f);
  // The pointer left at 0.6 and is still down until 0.9, so it is the leaving that ends the hold,
  // not the release.
  StepTo(0.7);
  EXPECT_FALSE(button->held);
  EXPECT_FLOAT_EQ(fill(), 1.0f);
  StepTo(3.0);
  EXPECT_EQ(longPresses, 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonLongPressTest, AShortPressIsAClick) {
  At(0.1, PointerActionType::Move, on);
  At(0.1, PointerActionType::Press, on);
  At(0.4, PointerActionType::Release, on);
  StepTo(0.5);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->held);
  EXPECT_FLOAT_EQ(fill(), 1.0f);
  // Runs well past the hold time, so a timer left over from the short press would show up as a
  // long press.
  StepTo(3.0);
  EXPECT_EQ(longPresses, 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
