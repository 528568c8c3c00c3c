#include "engine/ui/safe_area.h"

#include "engine/core/screen.h"
#include "engine/ui/wide_placement.h"
#include "ui_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using uitest::ExpectRect;
using uitest::RectSpec;
using uitest::UiTest;

class SafeAreaTest : public UiTest {
protected:
  ~SafeAreaTest() override { engine::Screen::SetSafeAreaInsets({}); }
};

// A 1000 x 500 screen whose top 40, right 10, bottom 30 and left 20 pixels
// may be covered, on a canvas of two pixels a unit: what each placement
// keeps clear of them, and that the placements come back when nothing is
// covered any more (a phone turned, say).
TEST_F(SafeAreaTest, EdgesAnchoredToTheScreensEdgesMoveInByTheirInsets) {
  struct Case {
    const char* name;
    RectSpec spec;
    Rect placed;
    Rect clear;
  };
  const Case cases[] = {
      {"top-left corner",
       {Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(50, 20), Vec2(5, -5)},
       {10, 450, 100, 40},
       {30, 410, 100, 40}},
      {"top-right corner",
       {Vec2(1), Vec2(1), Vec2(1), Vec2(40, 40), Vec2(-10, -10)},
       {900, 400, 80, 80},
       {890, 360, 80, 80}},
      {"bar along the top",
       {Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(-20, 14), Vec2(0, -4)},
       {20, 464, 960, 28},
       {40, 424, 930, 28}},
      {"row along the bottom",
       {Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 40), Vec2(0, 4)},
       {0, 8, 1000, 80},
       {20, 38, 970, 80}},
      {"filling the screen", {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)}, {0, 0, 1000, 500}, {20, 30, 970, 430}},
      {"in the middle",
       {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100, 50), Vec2(0)},
       {400, 200, 200, 100},
       {400, 200, 200, 100}},
  };
  auto& canvas = MakeCanvas("Canvas", 0, 2.0f);
  std::vector<engine::RectNode*> rects;
  for (const Case& c : cases) {
    engine::RectNode& rect = MakeRect(c.name, canvas.object(), c.spec);
    rect.object().Attach<engine::SafeArea>();
    rects.push_back(&rect);
  }
  const engine::ScreenInsets covered{40, 10, 30, 20};
  for (const engine::ScreenInsets& insets : {engine::ScreenInsets{}, covered, engine::ScreenInsets{}}) {
    engine::Screen::SetSafeAreaInsets(insets);
    w.StepFrames(1);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE(cases[i].name);
      ExpectRect(rects[i]->screenRect(), insets == covered ? cases[i].clear : cases[i].placed);
    }
  }
}

// A top-left panel with a placement of its own for screens at least twice as
// wide as tall, on a canvas of two pixels a unit, turned from a 16:9 screen
// to a wide one and back with its insets covered and not: the insets apply
// to whichever placement shows, whichever of the two components comes first.
TEST_F(SafeAreaTest, AWidePlacementKeepsTheInsetsOfTheScreen) {
  const engine::ScreenInsets covered{40, 10, 30, 20};
  const struct Step {
    int width, height;
    engine::ScreenInsets insets;
    float x, fromTop;  // the panel's left edge and its top's distance from the screen's top, in pixels
  } steps[] = {
      {1600, 900, {}, 10, 10}, {1600, 900, covered, 30, 50},  {2000, 800, covered, 220, 50}, {2000, 800, {}, 200, 10},
      {1600, 900, {}, 10, 10}, {2000, 800, covered, 220, 50}, {1600, 900, covered, 30, 50},
  };
  for (const bool wideFirst : {true, false}) {
    SCOPED_TRACE(wideFirst ? "the wide placement first" : "the safe area first");
    engine::Screen::SetSize(steps[0].width, steps[0].height);
    engine::Screen::SetSafeAreaInsets(steps[0].insets);
    auto& canvas = MakeCanvas(wideFirst ? "Wide first" : "Safe first", 0, 2.0f);
    engine::RectNode& rect =
        MakeRect("Panel", canvas.object(), {Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(50, 20), Vec2(5, -5)});
    const auto attachWide = [&] {
      auto& wide = rect.object().Attach<engine::WidePlacement>();
      wide.minAspect = 2.0f;
      wide.anchoredPosition = Vec2(100, -5);
      wide.sizeOffset = Vec2(50, 20);
    };
    if (wideFirst) attachWide();
    rect.object().Attach<engine::SafeArea>();
    if (!wideFirst) attachWide();
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << step.width << "x" << step.height
                                      << (step.insets == covered ? " covered" : ""));
      engine::Screen::SetSize(step.width, step.height);
      engine::Screen::SetSafeAreaInsets(step.insets);
      w.StepFrames(1);
      ExpectRect(rect.screenRect(), {step.x, static_cast<float>(step.height) - step.fromTop - 40.0f, 100, 40});
    }
    canvas.object().active(false);
  }
}

}  // namespace
