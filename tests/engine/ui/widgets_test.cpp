/*
 * Drives the UI widgets and the listener lists behind them in a headless world, and checks the
 * geometry, values and reports that come out. The widget tests build rectangles at canvas scale 1,
 * send pointer events or call setters, then read the widget's value, its screen rectangles and
 * what its onValueChanged reported. The drawing tests read the quads a canvas builds and the
 * triangle fan made for a radial fill. The list tests pin down which listeners run, in what order,
 * and what happens when a listener, its receiver or the list itself goes away.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/render/texture.h"
#include "engine/ui/action_list.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "ui_fixture.h"

namespace {

using engine::Image;
using engine::Rect;
using engine::Vec2;
using uitest::ExpectRect;

class Widgets : public uitest::UiTest {};

// The track is 200 pixels wide for a range of 10, so a press at x = 159 gives 59 / 200 * 10 =
// 2.95, which whole numbers round to 3. The cases run in order on one slider: a press off the
// track is expected to leave the value of the case before it, as 300 does with 10 and 99.9 with 4.
TEST_F(Widgets, SliderValueFollowsThePointerAlongItsTrack) {
  struct Case {
    bool whole;
    float x;
    float value;
  };
  // Track from x = 100 to 300; range 0..10.
  const Case cases[] = {
      {true, 100, 0},     {true, 159, 3},      {true, 151, 3}, {true, 299.99f, 10}, {true, 300, 10},
      {false, 150, 2.5f}, {false, 299, 9.95f}, {true, 189, 4}, {true, 99.9f, 4}};  // presses off the track (right edge excluded) change nothing
  auto& canvas = MakeCanvas("Canvas");
  auto& rt = MakeBox("Volume", canvas.object(), 100, 50, 200, 20);
  rt.object().Attach<Image>();
  auto& slider = rt.object().Attach<engine::Slider>();
  // Anchored to both corners of the track with no size offset, so the fill spans the whole track
  // until the slider drives its width.
  auto& fill = MakeRect("Fill", rt.object(), {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)});
  slider.fillRect = engine::Ref<engine::RectNode>(&fill);
  slider.maxValue(10);
  std::vector<float> reported;
  engine::Subscription report = slider.onValueChanged.Subscribe([&](float v) { reported.push_back(v); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    slider.wholeNumbers(c.whole);
    // Cleared after the switch of wholeNumbers, which may itself move the value (9.95 is not
    // whole), so that only the press and release below are counted.
    reported.clear();
    const float before = slider.value();
    Press({c.x, 60});
    Release({c.x, 60});
    EXPECT_NEAR(slider.value(), c.value, 1e-4f);
    // Press and release at one point give at most one report, and none where the value was already
    // there, as for 151 after 159: both round to 3.
    EXPECT_EQ(reported.size(), before == slider.value() ? 0u : 1u);
    EXPECT_NEAR(fill.screenRect().width, 200 * slider.normalizedValue(), 1e-3f);
  }

  // Dragging moves it with every step, even within the usual drag threshold.
  slider.wholeNumbers(true);
  // The press sets 0. Moving 12 pixels makes 0.6, which rounds to 1. The last moves leave the
  // track to the right and above, yet the drag still holds the slider and clamps it to 10.
  Press({100, 60});
  Move({112, 60});
  EXPECT_EQ(slider.value(), 1);
  Move({250, 60});
  Move({500, 90});
  Release({500, 90});
  EXPECT_EQ(slider.value(), 10);

  // A press at x = 100 would set 0, so a value still at 10 shows that the slider ignored it.
  slider.interactable(false);
  Press({100, 60});
  Release({100, 60});
  EXPECT_EQ(slider.value(), 10);
}

// Uses the default range of 0 to 1: 7 is reported as 1 and NaN as 0. The repeated 0.25 and the
// quiet set add nothing to the journal.
TEST_F(Widgets, SliderClampsSetValuesAndReportsOnlyChanges) {
  auto& canvas = MakeCanvas("Canvas");
  auto& slider = MakeBox("Bar", canvas.object(), 0, 0, 100, 10).object().Attach<engine::Slider>();
  std::vector<float> reported;
  engine::Subscription report = slider.onValueChanged.Subscribe([&](float v) { reported.push_back(v); });
  slider.value(0.25f);
  slider.value(0.25f);
  slider.value(7.0f);
  slider.value(std::numeric_limits<float>::quiet_NaN());
  slider.SetQuietly(0.5f);
  EXPECT_EQ(reported, (std::vector<float>{0.25f, 1.0f, 0.0f}));
  EXPECT_EQ(slider.value(), 0.5f);
  slider.minValue(0.75f);  // re-clamps the value, and says so
  EXPECT_EQ(slider.value(), 0.75f);
  EXPECT_EQ(reported.back(), 0.75f);
  EXPECT_EQ(slider.normalizedValue(), 0.0f);
  // Minimum and maximum are now equal; the normalized value must read 0 rather than come from a
  // division by zero.
  slider.maxValue(0.75f);
  EXPECT_EQ(slider.normalizedValue(), 0.0f);
}

// A view 400 high with its top at y = 450, holding content 1000 high. The content hangs from the
// view's top edge by its top pivot and takes the view's width, so it starts scrolled to the top,
// at position 1.
class ScrollView : public Widgets {
protected:
  void SetUp() override {
    Widgets::SetUp();
    auto& canvas = MakeCanvas("Canvas");
    auto& view = MakeBox("View", canvas.object(), 100, 50, 300, 400);
    view.object().Attach<Image>();
    scroll = &view.object().Attach<engine::ScrollView>();
    content = &MakeRect("Content", view.object(), {Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 1000), Vec2(0)});
    scroll->content = engine::Ref<engine::RectNode>(content);
    report = scroll->onValueChanged.Subscribe([this](Vec2 p) { reported.push_back(p.y); });
  }
  // Keeps the listener subscribed for the length of the test; dropping it would leave `reported`
  // empty.
  engine::Subscription report;
  engine::ScrollView* scroll = nullptr;
  engine::RectNode* content = nullptr;
  std::vector<float> reported;
};

// The content's top lies at 450 + (1 - position) * 600, so 0.25 puts it at 900. NaN is ignored and
// keeps the position before it.
TEST_F(ScrollView, NormalizedPositionIsClampedToTheContent) {
  struct Case {
    float set;
    float read;
    float contentTop;
  };
  // View from y 50 to 450; content 1000 high, so 600 of it can scroll.
  const Case cases[] = {{1.0f, 1.0f, 450},
                        {0.0f, 0.0f, 1050},
                        {0.5f, 0.5f, 750},
                        {1.5f, 1.0f, 450},
                        {-3.0f, 0.0f, 1050},
                        {0.25f, 0.25f, 900},
                        {std::numeric_limits<float>::quiet_NaN(), 0.25f, 900}};
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    scroll->verticalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.read, 1e-5f);
    EXPECT_NEAR(content->screenRect().yMax(), c.contentTop, 1e-3f);
  }
  // Setting 1 at the start and NaN at the end change nothing, which leaves five of the seven
  // cases.
  EXPECT_EQ(reported.size(), 5u);  // every change, and no more
}

TEST_F(ScrollView, DraggingMovesTheContentWithinItsBounds) {
  Press({200, 200});
  Move({200, 260});
  EXPECT_NEAR(content->screenRect().yMax(), 450 + 60, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 60.0f / 600.0f, 1e-5f);
  Move({200, 2000});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  // The drag is measured from the press at y = 200, not added up from move to move. Otherwise the
  // next move, from -2000 up to 100, would scroll the content up by 2100 instead of leaving it at
  // the top.
  Move({200, -2000});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  Move({400, 100});  // sideways: not a horizontal scroll view
  Release({400, 100});
  EXPECT_NEAR(content->screenRect().x, 100, 1e-3f);
  EXPECT_NEAR(content->screenRect().yMax(), 450, 1e-3f);  // dragged down past the top: held there
}

TEST_F(ScrollView, ContentThatShrinksOrFitsIsPulledBackToTheTop) {
  scroll->verticalNormalizedPosition(0.0f);
  // The pivot is at the top, so shrinking lifts the bottom edge from 50 to 1050 - 700 = 350. The
  // frame stepped next lets the view close that gap.
  content->SetSizeWithCurrentAnchors(engine::RectNode::Axis::Vertical, 700);
  w.StepFrames(1);
  EXPECT_NEAR(content->screenRect().y, 50, 1e-3f);  // bottom kept at the view's bottom
  // At 200 high the content is shorter than the view's 400, so there is nothing to scroll: it
  // rests at the top, reads 1, and setting 0 does not move it.
  content->SetSizeWithCurrentAnchors(engine::RectNode::Axis::Vertical, 200);
  w.StepFrames(1);
  EXPECT_NEAR(content->screenRect().yMax(), 450, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  scroll->verticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content->screenRect().yMax(), 450, 1e-3f);
}

// Quads come parent before child and siblings in the order they were made: Back, Icon, Bar,
// Button. The inactive Hidden adds none, hence four.
TEST_F(Widgets, DrawListHoldsQuadsInDrawingOrderWithSpriteTintAndFill) {
  engine::Texture atlas(64, 32);
  engine::Sprite star{&atlas, Rect{16, 8, 32, 16}, "star"};
  auto& canvas = MakeCanvas("Canvas");
  auto& back = MakeBox("Back", canvas.object(), 0, 0, 1000, 500).object().Attach<Image>();
  back.color = {0, 0, 0, 0.5f};
  auto& icon = MakeBox("Icon", back.object(), 100, 100, 200, 100).object().Attach<Image>();
  icon.sprite = &star;
  icon.color = {1, 0.5f, 0, 1};
  auto& bar = MakeBox("Bar", canvas.object(), 0, 400, 400, 50).object().Attach<Image>();
  bar.type = engine::ImageType::Filled;
  bar.fillMethod = engine::ImageFillMethod::Horizontal;
  bar.fillAmount(1.7f);
  EXPECT_EQ(bar.fillAmount(), 1.0f);
  bar.fillAmount(0.25f);
  auto& pressed = MakeBox("Button", canvas.object(), 600, 0, 100, 100).object().Attach<Image>();
  auto& button = pressed.object().Attach<engine::Button>();
  button.interactable(false);
  MakeBox("Hidden", canvas.object(), 0, 0, 10, 10).object().Attach<Image>().object().active(false);

  const auto& quads = canvas.BuildDrawList();
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].source, &back.object());
  EXPECT_EQ(quads[0].texture, nullptr);
  EXPECT_EQ(quads[0].color, engine::Color(0, 0, 0, 0.5f));
  EXPECT_EQ(quads[1].source, &icon.object());
  EXPECT_EQ(quads[1].texture, &atlas);
  // The sprite's rectangle over the atlas size: 16 / 64, 8 / 32, 32 / 64 and 16 / 32.
  ExpectRect(quads[1].uvRect, {0.25f, 0.25f, 0.5f, 0.5f});
  ExpectRect(quads[1].screenRect, {100, 100, 200, 100});
  // Corners start at the bottom left and go on to the top left, so the second is (100, 100 + 100).
  EXPECT_EQ(quads[1].corners[1], Vec2(100, 200));
  EXPECT_EQ(quads[2].source, &bar.object());
  // A quarter of the 400 wide bar is drawn, and its texture coordinates are cut by the same share,
  // so the image is cropped and not squeezed.
  ExpectRect(quads[2].screenRect, {0, 400, 100, 50});
  ExpectRect(quads[2].uvRect, {0, 0, 0.25f, 1});
  EXPECT_EQ(quads[3].color, button.colors.disabledColor);

  bar.fillOrigin = 1;
  bar.fillMethod = engine::ImageFillMethod::Vertical;
  // Filled from the top: a quarter of 50 is 12.5, which starts at 450 - 12.5 = 437.5.
  ExpectRect(canvas.BuildDrawList()[2].screenRect, {0, 437.5f, 400, 12.5f});
  bar.fillAmount(0.0f);
  EXPECT_EQ(canvas.BuildDrawList().size(), 3u);

  canvas.enabled(false);
  EXPECT_TRUE(canvas.BuildDrawList().empty());
}

TEST_F(Widgets, RadialFillFanCoversTheFilledShareOfTheQuad) {
  // Sums the triangles between the fan's first point and each pair of neighbours on its outline,
  // each half the cross product of two edges.
  auto area = [](const std::vector<engine::UiVertex>& fan) {
    float sum = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
      const Vec2 a = fan[i].position - fan[0].position;
      const Vec2 b = fan[i + 1].position - fan[0].position;
      sum += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    return sum;
  };
  engine::UiQuad q;
  q.corners = {Vec2(0, 0), Vec2(0, 100), Vec2(200, 100), Vec2(200, 0)};
  q.radialFill = true;
  struct Case {
    float amount;
    int origin;
    bool clockwise;
    Vec2 firstEdge;  // where the outline starts
  };
  // Origins 0 to 3 are the middles of the bottom, right, top and left edges. An eighth from the
  // bottom middle reaches a corner: a triangle of 100 by 50 has area 2500, an eighth of 20000.
  const Case cases[] = {{0.25f, 0, true, {100, 0}},
                        {0.5f, 1, false, {200, 50}},
                        {0.75f, 2, true, {100, 100}},
                        {1.0f, 3, true, {0, 50}},
                        {0.125f, 0, false, {100, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    q.fillAmount = c.amount;
    q.fillOrigin = c.origin;
    q.fillClockwise = c.clockwise;
    // The sweep is even in angle, so these multiples of an eighth are also even in area.
    const auto fan = engine::RadialFillFan(q);
    // Stops the test before the indexing below; a centre and two outline points are the least that
    // cover an area.
    ASSERT_GE(fan.size(), 3u);
    EXPECT_EQ(fan[0].position, Vec2(100, 50));
    EXPECT_NEAR(fan[1].position.x, c.firstEdge.x, 1e-3f);
    EXPECT_NEAR(fan[1].position.y, c.firstEdge.y, 1e-3f);
    EXPECT_NEAR(area(fan), 20000 * c.amount, 1.0f);
  }
  // Clockwise from the bottom a quarter turn ends on the left edge's middle.
  q.fillAmount = 0.25f;
  q.fillOrigin = 0;
  q.fillClockwise = true;
  const auto quarter = engine::RadialFillFan(q);
  EXPECT_NEAR(quarter.back().position.x, 0, 1e-3f);
  EXPECT_NEAR(quarter.back().position.y, 50, 1e-3f);
  q.fillAmount = 0;
  EXPECT_TRUE(engine::RadialFillFan(q).empty());
}

// In the first run, `first` removes `second` before its turn, so it never runs, and adds a late
// listener that has to wait for the next run. The second run calls that one but not the late one
// it adds itself.
TEST(ActionList, ListenersRunInOrderAndMaySubscribeOrLeaveDuringARun) {
  engine::ActionList<int> list;
  std::vector<std::string> calls;
  engine::Subscription second;
  // Holds the late subscriptions, since a listener ends with its subscription.
  std::vector<engine::Subscription> late;
  engine::Subscription first = list.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    second.Reset();
    late.push_back(list.Subscribe([&](int v2) { calls.push_back("late " + std::to_string(v2)); }));
  });
  second = list.Subscribe([&](int) { calls.push_back("second"); });
  {
    engine::Subscription scoped = list.Subscribe([&](int) { calls.push_back("scoped"); });
    list.Invoke(1);
  }  // leaving the scope ends its listener
  list.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "scoped", "first 2", "late 2"}));
  EXPECT_EQ(list.listenerCount(), 3u);  // first, and a late one added by each run
  list.Clear();
  EXPECT_EQ(list.listenerCount(), 0u);
  EXPECT_FALSE(first.active());
}

// The subscription is still held, yet the listener is tied to the object given as receiver: once
// that is destroyed it is neither called nor counted.
TEST(ActionList, ListenersOfADestroyedReceiverAreSkipped) {
  engine::testing::HeadlessWorld w;
  auto& object = w.Create("Receiver");
  engine::ActionList<> list;
  int calls = 0;
  engine::Subscription kept = list.Subscribe(&object, [&] { ++calls; });
  list.Invoke();
  w.world().DestroyNow(object);
  list.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(list.listenerCount(), 0u);
}

TEST(ActionList, ASubscriptionMayOutliveItsList) {
  engine::Subscription kept;
  {
    engine::ActionList<> list;
    kept = list.Subscribe([] {});
    EXPECT_TRUE(kept.active());
  }
  EXPECT_FALSE(kept.active());
  kept.Reset();  // nothing left to remove: does nothing
}

struct VolumeTarget : engine::Component {
  std::vector<std::string>* calls = nullptr;
};

// The empty argument makes setVolume take the invoked 0.5, while showLevel keeps its bound 3
// whatever the list is invoked with. std::get throws if an argument arrives as the wrong type, so
// the two callbacks check that as well.
TEST(ActionList, BoundCallsRunBeforeListenersAndTakeTheWidgetValueWhenUnbound) {
  engine::testing::HeadlessWorld w;
  std::vector<std::string> calls;
  auto& target = w.Create("Settings").Attach<VolumeTarget>();
  const engine::MethodInfo setVolume{"OnVolumeChanged", engine::ArgumentKind::Float,
                                     [&](engine::Component&, const engine::MethodArgument& a) {
                                       calls.push_back("volume " + std::to_string(std::get<float>(a)));
                                     }};
  const engine::MethodInfo showLevel{"DisplayLevelPanel", engine::ArgumentKind::Int,
                                     [&](engine::Component&, const engine::MethodArgument& a) {
                                       calls.push_back("level " + std::to_string(std::get<int>(a)));
                                     }};
  engine::ActionList<float> list;
  list.persistentCalls.emplace_back(target, setVolume, engine::MethodArgument{});
  list.persistentCalls.emplace_back(target, showLevel, engine::MethodArgument{3});
  engine::Subscription listener = list.Subscribe([&](float) { calls.push_back("listener"); });
  list.Invoke(0.5f);
  w.world().DestroyNow(target.object());
  list.Invoke(1.0f);  // the bound target is gone: only the listener runs
  EXPECT_EQ(calls, (std::vector<std::string>{"volume 0.500000", "level 3", "listener", "listener"}));
}

}  // namespace
