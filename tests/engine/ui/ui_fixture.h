#pragma once
// A headless world with an PointerRouter, a known screen size and helpers to
// build rectangles. Canvases default to a constant scale of 1, so canvas
// units are screen pixels unless a test says otherwise.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"

namespace uitest {

using engine::Vec2;

struct RectSpec {
  Vec2 minAnchor{0.5f};
  Vec2 maxAnchor{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeOffset{100.0f};
  Vec2 anchoredPosition{0.0f};
};

class UiTest : public ::testing::Test {
protected:
  void SetUp() override { engine::Screen::SetSize(1000, 500); }
  void TearDown() override { engine::Screen::SetSize(1280, 720); }

  engine::Canvas& MakeCanvas(const std::string& name, int drawOrder = 0, float scale = 1.0f) {
    auto& o = w.Create(name);
    o.Attach<engine::RectNode>();
    auto& c = o.Attach<engine::Canvas>();
    c.scaling = engine::CanvasScaling::FixedPixels;
    c.constantScaleFactor = scale;
    c.drawOrder = drawOrder;
    return c;
  }

  engine::RectNode& MakeRect(const std::string& name, engine::SceneObject& parent, const RectSpec& s) {
    auto& o = w.Create(name, &parent);
    auto& rt = o.Attach<engine::RectNode>();
    rt.anchors({s.minAnchor, s.maxAnchor});
    rt.pivot(s.pivot);
    rt.sizeOffset(s.sizeOffset);
    rt.anchoredPosition(s.anchoredPosition);
    return rt;
  }

  // A rectangle with its bottom-left corner at (x, y) of the parent's bottom-left, in parent units.
  engine::RectNode& MakeBox(const std::string& name, engine::SceneObject& parent, float x, float y, float width,
                            float height) {
    return MakeRect(name, parent, {Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(width, height), Vec2(x, y)});
  }

  void Press(Vec2 p) { events.HandlePointer(engine::PointerKind::Press, p); }
  void Move(Vec2 p) { events.HandlePointer(engine::PointerKind::Move, p); }
  void Release(Vec2 p) { events.HandlePointer(engine::PointerKind::Release, p); }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }

  engine::testing::HeadlessWorld w;
  engine::PointerRouter events{w.world()};
};

// Writes every pointer event its object receives into a shared journal as
// "<kind>:<object name>".
class PointerProbe : public engine::Component, public engine::PointerHandler {
public:
  explicit PointerProbe(std::vector<std::string>& journal) : journal_(journal) {}
  void OnPointerEnter(const engine::PointerEvent&) override { Note("enter"); }
  void OnPointerExit(const engine::PointerEvent&) override { Note("exit"); }
  void OnPointerDown(const engine::PointerEvent&) override { Note("down"); }
  void OnPointerUp(const engine::PointerEvent&) override { Note("up"); }
  void OnPointerClick(const engine::PointerEvent&) override { Note("click"); }

private:
  void Note(const char* kind) { journal_.push_back(std::string(kind) + ":" + object().name()); }
  std::vector<std::string>& journal_;
};

inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace uitest
