// The screen-fit check's two newer parts on small fixtures: controls that a
// finger reaches and that overlap, and the shade under a panel.

#include "engine/testing/screen_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;

// Small enough that no fixture's control is too small for it.
constexpr float kTarget = 10.0f;

class ScreenFit : public uitest::UiTest {
public:  // the cases' builders use these
  // Opaque unless told otherwise. The image is returned so that a caller can change it or reach
  // its object.
  engine::Image& Box(const std::string& name, engine::SceneObject& parent, engine::Rect r, float opacity = 1.0f) {
    auto& image = MakeBox(name, parent, r.x, r.y, r.width, r.height).object().Attach<engine::Image>();
    image.color = engine::Color(0.2f, 0.2f, 0.3f, opacity);
    return image;
  }
  void Control(const std::string& name, engine::SceneObject& parent, engine::Rect r) {
    // The button goes on the same object as the image, so its rectangle is exactly the one given.
    Box(name, parent, r).object().Attach<engine::Button>();
  }
};

// Each case on a 1000 x 500 screen of its own canvas (the others put away):
// the overlaps it must report, by the two controls' names.
TEST_F(ScreenFit, ControlsAFingerReachesMustNotOverlap) {
  struct Case {
    const char* name;
    // A plain function pointer, so the builders capture nothing and are handed the fixture and
    // both canvases.
    void (*build)(ScreenFit&, engine::SceneObject& low, engine::SceneObject& high);
    // Empty when the layout must pass without any fault.
    std::vector<std::string> overlapping;
  };
  const Case cases[] = {
      {"two buttons over each other's corner",
       [](ScreenFit& f, auto& low, auto&) {
         f.Control("A", low, {100, 100, 100, 50});
         f.Control("B", low, {180, 130, 100, 50});
       },
       {"A", "B"}},
      {"two buttons edge to edge",
       [](ScreenFit& f, auto& low, auto&) {
         // A ends at x = 200 where B begins: a shared edge is not an overlap.
         f.Control("A", low, {100, 100, 100, 50});
         f.Control("B", low, {200, 100, 100, 50});
       },
       {}},
      {"a tap-outside-to-close backdrop and a button on it",
       [](ScreenFit& f, auto& low, auto&) {
         // The backdrop has 500000 square pixels against 6400 for the button, so it counts as a
         // background rather than a rival for the touch.
         f.Control("Backdrop", low, {0, 0, 1000, 500});
         f.Control("Close", low, {900, 400, 80, 80});
       },
       {}},
      {"a button inside one not four times its size",
       [](ScreenFit& f, auto& low, auto&) {
         // 20000 square pixels against 6400 is only about three times as large, so the outer
         // button still counts as a rival.
         f.Control("Big", low, {100, 100, 200, 100});
         f.Control("Inside", low, {210, 110, 80, 80});
       },
       {"Big", "Inside"}},
      {"a button hidden under a panel, and one on the panel over it",
       [](ScreenFit& f, auto& low, auto& high) {
         // The panel covers this button completely. It shares 50 x 30 pixels with the one on the
         // panel, but no finger can reach it there, so nothing is reported.
         f.Control("Under", low, {100, 100, 100, 50});
         f.Box("Panel", high, {50, 50, 400, 300});
         f.Control("On the panel", high, {150, 120, 100, 50});
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& low = MakeCanvas(std::string(c.name) + " low", 0);
    auto& high = MakeCanvas(std::string(c.name) + " high", 1);
    c.build(*this, low.object(), high.object());
    w.StepFrames(1);
    const std::vector<std::string> faults = engine::testing::ScreenFitFaults(w.world(), kTarget);
    if (c.overlapping.empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      // One overlap is one fault naming both controls, not one for each. The message guards
      // against an empty list, because this check also fails when nothing was found.
      ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults.front());
      // The slash and the bracket enclose the whole name, so that a short one like "A" does not
      // match inside other words.
      for (const std::string& name : c.overlapping) EXPECT_NE(faults[0].find("/" + name + " ("), std::string::npos);
      EXPECT_NE(faults[0].find("overlap"), std::string::npos) << faults[0];
    }
    // The world is kept between cases, so controls left active would be checked against those of
    // the next one.
    low.object().active(false);
    high.object().active(false);
  }
}

TEST_F(ScreenFit, APanelsCanvasShadesTheScreenFirst) {
  // The limit passed below is 0.4, which 0.55 reaches and 0.2 does not.
  const struct {
    const char* name;
    bool shade;
    float opacity;
    bool shaded;
  } cases[] = {
      {"a dark shade under the panel", true, 0.55f, true},
      {"a shade too faint to dim", true, 0.2f, false},
      {"no shade", false, 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& canvas = MakeCanvas(c.name, 3);
    if (c.shade) Box("Shade", canvas.object(), {0, 0, 1000, 500}, c.opacity);
    // Opaque, but covering only 400 x 300 of the screen, so it must not pass for a shade itself.
    Box("Frame", canvas.object(), {300, 100, 400, 300});
    w.StepFrames(1);
    const std::vector<std::string> faults = engine::testing::ShadeFaults(canvas.object(), 0.4f);
    EXPECT_EQ(faults.empty(), c.shaded) << (faults.empty() ? "" : faults.front());
    canvas.object().active(false);
  }
  auto& hidden = MakeCanvas("Hidden", 3);
  Box("Shade", hidden.object(), {0, 0, 1000, 500}, 0.55f);
  hidden.object().active(false);
  // The shade is dark enough to pass in the first case, so the fault comes from the canvas being
  // inactive.
  EXPECT_EQ(engine::testing::ShadeFaults(hidden.object(), 0.4f).size(), 1u) << "a panel that does not show";
}

}  // namespace
