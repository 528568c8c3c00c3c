/*
 * Sends pointer input to small canvases and checks which object is hit and what it is told. A ray
 * cast picks the topmost target, and presses, releases and moves then turn into enter, exit,
 * click, selection and drag effects. Positions are in screen pixels with y growing upwards. The
 * tests act on the fixture's event object, whose hover, press and selection carry over from one
 * call to the next, so the order of the calls within a test matters.
 */
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_rect.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using engine::Image;
using engine::SceneObject;
using engine::Vec2;
using Journal = std::vector<std::string>;

class EventRouting : public uitest::UiTest {
protected:
  Image& MakeImage(const std::string& name, SceneObject& parent, float x, float y, float width, float height) {
    auto& rt = MakeBox(name, parent, x, y, width, height);
    return rt.object().Attach<Image>();
  }
  // Builds a 100 x 50 button on top of an image that takes the hits. The counter is captured by
  // reference, so it must still exist whenever a click is sent.
  engine::Button& MakeButton(const std::string& name, SceneObject& parent, float x, float y, int& clicks) {
    auto& image = MakeImage(name, parent, x, y, 100, 50);
    auto& button = image.object().Attach<engine::Button>();
    clickSubscriptions.push_back(button.onClick.Subscribe([&clicks] { ++clicks; }));
    return button;
  }
  // Keeps what Subscribe returns for the whole test instead of dropping it when MakeButton ends.
  std::vector<engine::Subscription> clickSubscriptions;
};

TEST_F(EventRouting, TheTopmostTargetTakesTheHit) {
  auto& low = MakeCanvas("Low", 0);
  auto& high = MakeCanvas("High", 5);
  auto& back = MakeImage("Back", low.object(), 0, 0, 400, 400);
  auto& front = MakeImage("Front", low.object(), 100, 100, 100, 100);
  auto& child = MakeImage("Child", back.object(), 50, 50, 100, 100);  // under Front: Front is a later sibling
  auto& overlay = MakeImage("Overlay", high.object(), 120, 120, 20, 20);
  // Lies inside all four images: Overlay covers 120 to 140, Front 100 to 200, Child 50 to 150 and
  // Back 0 to 400 on both axes.
  const Vec2 p{130, 130};

  EXPECT_EQ(events.CastRay(p), &overlay.object());
  ASSERT_EQ(events.CastRayAll(p).size(), 4u);
  EXPECT_EQ(&events.CastRayAll(p)[1]->object(), &front.object());
  EXPECT_EQ(&events.CastRayAll(p)[2]->object(), &child.object());

  // Each step takes the current top target out in a different way: inactive object, pointerTarget
  // off, disabled image, disabled canvas. The hit must fall to the next one down each time.
  overlay.object().active(false);
  EXPECT_EQ(events.CastRay(p), &front.object());
  front.pointerTarget = false;
  EXPECT_EQ(events.CastRay(p), &child.object());
  child.enabled(false);
  EXPECT_EQ(events.CastRay(p), &back.object());
  low.enabled(false);
  EXPECT_EQ(events.CastRay(p), nullptr);
  low.enabled(true);
  // Front and Child are still out of play, so Back is the one left to cover Overlay.
  high.drawOrder = -1;
  overlay.object().active(true);
  EXPECT_EQ(events.CastRay(p), &back.object());  // High now draws first, under Low
  EXPECT_EQ(events.CastRay({450, 450}), nullptr);
}

TEST_F(EventRouting, ClickIsAPressAndAReleaseOnTheSameButton) {
  auto& canvas = MakeCanvas("Canvas");
  int aClicks = 0;
  int bClicks = 0;
  MakeButton("A", canvas.object(), 0, 0, aClicks);
  MakeButton("B", canvas.object(), 200, 0, bClicks);

  Tap({50, 25});
  EXPECT_EQ(aClicks, 1);
  Press({50, 25});
  Release({250, 25});  // released on another button
  Press({250, 25});
  Move({500, 300});
  Release({500, 300});  // released on nothing
  EXPECT_EQ(aClicks, 1);
  EXPECT_EQ(bClicks, 0);
  // What counts is where the press and the release land, not the path between them.
  Press({250, 25});
  Move({500, 300});
  Move({260, 30});  // back onto the button before the release
  Release({260, 30});
  EXPECT_EQ(bClicks, 1);
}

TEST_F(EventRouting, PressDragOffAndReleaseGivesExitButNoClick) {
  Journal j;
  auto& canvas = MakeCanvas("Canvas");
  auto& image = MakeImage("Hold", canvas.object(), 0, 0, 100, 100);
  image.object().Attach<uitest::PointerProbe>(j);
  MakeImage("Label", image.object(), 10, 10, 50, 20);  // a child: moving onto it is not leaving

  // (80, 80) is on Hold but outside Label, which covers 10 to 60 by 10 to 30; the later move to
  // (20, 20) enters Label and must add no exit.
  Move({80, 80});
  Press({80, 80});
  Move({20, 20});
  Move({300, 300});
  Release({300, 300});
  // The release still reaches the pressed object after the pointer has left it, so up follows
  // exit.
  EXPECT_EQ(j, (Journal{"enter:Hold", "down:Hold", "exit:Hold", "up:Hold"}));

  j.clear();
  Press({50, 50});
  // Leave ends the press before the hover, which gives up before exit, the reverse of the drag
  // above.
  events.HandlePointer(engine::PointerKind::Leave, {50, 50});
  EXPECT_EQ(j, (Journal{"enter:Hold", "down:Hold", "up:Hold", "exit:Hold"}));
  EXPECT_FALSE(events.pointerOverTarget());
}

TEST_F(EventRouting, NotInteractableButtonTakesTheHitButDoesNotClick) {
  auto& canvas = MakeCanvas("Canvas");
  int under = 0;
  int clicks = 0;
  MakeButton("Under", canvas.object(), 0, 0, under);
  // Has the same place and size as Under and is a later sibling, so it covers it completely.
  auto& button = MakeButton("Locked", canvas.object(), 0, 0, clicks);
  button.interactable(false);
  Tap({50, 25});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(events.selected(), nullptr);
  EXPECT_EQ(button.currentSelectionState(), engine::SelectionState::Disabled);
  EXPECT_EQ(button.object().Find<Image>()->tintColor(), button.colors.disabledColor);
  // Pressing from code is refused as well, not just pointer input.
  EXPECT_FALSE(button.Press());

  button.interactable(true);
  Tap({50, 25});
  EXPECT_EQ(clicks, 1);
  button.enabled(false);  // a disabled component hands clicks to nobody
  Tap({50, 25});
  EXPECT_EQ(clicks, 1);
  // The image of the disabled button still takes the hit, so Under gets nothing.
  EXPECT_EQ(under, 0);
}

TEST_F(EventRouting, PressOnALabelReachesItsButtonAndSelectsIt) {
  auto& canvas = MakeCanvas("Canvas");
  int clicks = 0;
  auto& entry = MakeButton("Entry", canvas.object(), 100, 100, clicks);
  // Covers the whole button, so the ray finds the text and the press has to travel up to the
  // parent.
  auto& label = MakeBox("Label", entry.object(), 0, 0, 100, 50).object().Attach<engine::Text>();
  label.text = "Buy";
  auto& backdrop = MakeImage("Backdrop", canvas.object(), 400, 0, 200, 200);

  // Records the selection while the click handler runs, to show that the button is selected before
  // its click is reported.
  SceneObject* selectedDuringClick = nullptr;
  engine::Subscription watch = entry.onClick.Subscribe([&] { selectedDuringClick = events.selected(); });
  EXPECT_EQ(events.CastRay({120, 120}), &label.object());
  Press({120, 120});
  EXPECT_EQ(entry.currentSelectionState(), engine::SelectionState::Pressed);
  EXPECT_NE(entry.object().Find<Image>()->tintColor(), engine::Color(1.0f));
  Release({120, 120});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(selectedDuringClick, &entry.object());
  // The pointer is still over the button after the release, so it goes to Highlighted.
  EXPECT_EQ(entry.currentSelectionState(), engine::SelectionState::Highlighted);

  Tap({450, 50});  // no control there
  EXPECT_EQ(events.selected(), nullptr);
  events.Select(&backdrop.object());
  EXPECT_EQ(events.selected(), &backdrop.object());
  // Destroying the selected object must clear the selection, which would otherwise point at a dead
  // object; backdrop may not be used after this.
  w.world().DestroyNow(backdrop.object());
  EXPECT_EQ(events.selected(), nullptr);
}

// Notes what each click event carries: clicks adds up the events, while clickCount keeps the
// number given by the latest one.
class ClickCounter : public engine::Component {
public:
  int clicks = 0;
  int clickCount = 0;
  Vec2 last{0.0f};
  void OnPointerClick(const engine::PointerEvent& e) override {
    ++clicks;
    clickCount = e.clickCount;
    last = e.position;
  }
};

TEST_F(EventRouting, ComponentsWithoutHandlersGetTheClicksOfTheirOwnObject) {
  auto& canvas = MakeCanvas("Canvas");
  auto& label = MakeImage("Credits", canvas.object(), 0, 0, 300, 100);
  auto& counter = label.object().Attach<ClickCounter>();
  Tap({10, 90});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(counter.last, Vec2(10, 90));
  // Ten pixels past the right edge at 300, so the counter must not change.
  Tap({310, 90});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(counter.clickCount, 1);
  // Counts as the second click although a miss came in between and the position differs from the
  // first tap.
  Tap({20, 20});  // at once: a double click
  EXPECT_EQ(counter.clickCount, 2);
  // A second of world time ends the series, so the next tap counts as 1 again.
  w.StepSeconds(1.0);
  Tap({20, 20});
  EXPECT_EQ(counter.clickCount, 1);
}

TEST_F(EventRouting, WorldSpaceCanvasesAreSeenThroughTheMainCamera) {
  auto& eye = w.Create("Eye");
  eye.tag("MainCamera");
  eye.Attach<engine::Camera>();  // at the origin, looking along +z, 60 degrees high
  auto& world = w.Create("Sign");
  world.node().localPosition({0, 0, 10});
  world.Attach<engine::RectNode>().sizeOffset({4, 2});
  world.Attach<engine::Canvas>().placement = engine::CanvasPlacement::World;
  auto& sign = MakeRect("Face", world, {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)}).object().Attach<Image>();
  auto& overlay = MakeCanvas("Overlay", -10);
  // Ends at x = 480, so it hides the left part of the sign and leaves the centre free.
  auto& cover = MakeImage("Cover", overlay.object(), 0, 0, 480, 500);

  // 10 units away the view is 2·10·tan 30° = 11.547 units high over 500 pixels.
  const float perUnit = 500.0f / 11.5470054f;
  // perUnit is about 43.3 pixels, so the 4 x 2 sign spans roughly 413 to 587 across and 207 to 293
  // up. That puts x = 600 outside it and x = 470 under Cover.
  const auto* rt = sign.object().Find<engine::RectNode>();
  uitest::ExpectRect(rt->screenRect(), {500 - 2 * perUnit, 250 - perUnit, 4 * perUnit, 2 * perUnit}, 0.05f);
  EXPECT_EQ(events.CastRay({500, 250}), &sign.object());
  EXPECT_EQ(events.CastRay({600, 250}), nullptr);
  EXPECT_EQ(events.CastRay({470, 250}), &cover.object());  // overlays are over world-space canvases

  auto& quads = world.Find<engine::Canvas>()->BuildDrawList();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_TRUE(quads[0].worldSpace);
  EXPECT_EQ(quads[0].worldCorners[0], engine::Vec3(-2, -1, 10));
  EXPECT_NEAR(quads[0].corners[2].x, 500 + 2 * perUnit, 0.05f);

  eye.active(false);  // no camera sees it now
  EXPECT_EQ(events.CastRay({500, 250}), nullptr);
  // Without a camera the projected rectangle has no width.
  EXPECT_EQ(rt->screenRect().width, 0.0f);
}

TEST_F(EventRouting, DraggingAScrollViewReleasesTheButtonUnderThePointer) {
  Journal j;
  auto& canvas = MakeCanvas("Canvas");
  auto& view = MakeImage("View", canvas.object(), 0, 0, 300, 400);
  view.object().Attach<engine::ClipRect>();
  auto& scroll = view.object().Attach<engine::ScrollView>();
  // As wide as the view, 1000 high and hung from its top edge, so it reaches from -600 to 400.
  // Item, 900 above its bottom, then covers 300 to 350.
  auto& content = MakeRect("Content", view.object(), {Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 1000), Vec2(0)});
  scroll.content = engine::Ref<engine::RectNode>(&content);
  int clicks = 0;
  auto& button = MakeButton("Item", content.object(), 0, 900, clicks);
  button.object().Attach<uitest::PointerProbe>(j);
  ASSERT_EQ(events.CastRay({50, 325}), &button.object());

  Press({50, 325});
  Move({50, 330});  // within the drag threshold: still a press
  EXPECT_FALSE(events.dragging());
  Move({50, 380});
  EXPECT_TRUE(events.dragging());
  EXPECT_EQ(j, (Journal{"enter:Item", "down:Item", "exit:Item", "up:Item"}));  // up: the drag took the press
  Release({50, 380});
  EXPECT_EQ(clicks, 0);
  // The content moves by the full 55 pixels since the press, including the 5 that stayed within
  // the threshold.
  EXPECT_NEAR(content.screenRect().yMax(), 400 + 55, 1e-3f);

  // Half out of the viewport, the button is cut off at the viewport's top edge.
  scroll.verticalNormalizedPosition(520.0f / 600.0f);
  // The content can scroll by 1000 - 400 = 600, so a position of 520 / 600 puts its bottom at -520
  // and Item at 380 to 430. At y = 420 the pointer is on the button but above the viewport's edge
  // at 400, so nothing is hit.
  EXPECT_NEAR(button.object().Find<engine::RectNode>()->screenRect().y, 380, 1e-3f);
  EXPECT_EQ(events.CastRay({50, 390}), &button.object());
  EXPECT_EQ(events.CastRay({50, 420}), nullptr);
}

}  // namespace
