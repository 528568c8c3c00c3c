/*
 * Plays the shipped Garden scene in a headless world and checks the cats, their bars, the pond's
 * fish and the tomb. Taps are worked out from where a thing shows to the main camera, queued as
 * pointer events and carried out by stepping time. One fixture runs the scene with a fixed seed; a
 * separate class builds a whole garden per seed, for rules that must hold whatever the random
 * draws are. Cats are addressed by their place in the garden's list, where the cat at index 2
 * starts out selected and the last one dies during the run.
 */
#include "game/garden/GardenCats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/camera.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/colour_kit/QuibraExtensions.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/Interface.h"
#include "game/creatures/ItemUI.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/BarFaceSwitch.h"
#include "game/garden/fishing/Fish.h"
#include "game/registry.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::LogLevel;
using engine::PointerActionType;

// The shipped scene "Garden", played through the pointer.
class GardenTest : public kittest::KitContentTest {
protected:
  // Seed 5 at 60 steps a second. Loops that count frames as 60 times the seconds depend on this
  // step, which is not the base fixture's default of 1/64.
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
    // The depth is not looked at and nothing checks the screen's bounds, so the caller must pass a
    // point that is in view and not covered by something else.
    const engine::Vec3 s = engine::Camera::main(w.world())->WorldToScreen(world);
    const engine::Vec2 window(s.x, static_cast<float>(engine::Screen::height()) - s.y);
    const double now = w.world().time().unscaledTime();
    w.pointer().Add(now + 0.02, PointerActionType::Move, window);
    w.pointer().Add(now + 0.02, PointerActionType::Press, window);
    w.pointer().Add(now + 0.08, PointerActionType::Release, window);
    // At 60 steps a second this is six frames, enough to pass the release at 0.08 s. The tap's
    // effect can be read as soon as the call returns.
    w.StepSeconds(0.1);
  }

  // Collects the text of each log record above Info level, so one check covers warnings and errors
  // alike.
  std::vector<std::string> Faults() {
    std::vector<std::string> out;
    for (const auto& r : w.log().records())
      if (r.level != LogLevel::Info) out.push_back(r.message);
    return out;
  }

  GardenCats* garden = nullptr;
};

TEST_F(GardenTest, FamiliesAndStraysLiveTheirMinute) {
  // The order is fixed: two families of three at indices 0 to 5, each with its kitten last (2 and
  // 5), then three strays at 6 to 8.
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
  // States are sampled once a second, so one that lasts less can slip between two samples. That is
  // why the check asks for at least eight and names no exact set.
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
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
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
    // A point under the open bar would be taken by the bar, and one off the screen would hit
    // nothing, so neither kind of cat can be used for the tap.
    if (!first.menuBar->ClickedOn(s) && s.x > 0 && s.y > 0 && s.x < 1280 && s.y < 720) {
      other = model.get();
      // Leaving the loop here also keeps the aim point of the chosen cat; another round would
      // overwrite it.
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
  // The bar has just opened and needs these frames to turn to the camera; the button's rectangle
  // is measured after that.
  w.StepFrames(2);
  const engine::Rect r = QuibraExtensions::GetScreenRect(*food, engine::Camera::main(w.world()));
  const engine::Vec2 window(r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2));
  const double now = w.world().time().unscaledTime();
  w.pointer().Add(now + 0.02, PointerActionType::Move, window);
  w.pointer().Add(now + 0.02, PointerActionType::Press, window);
  // The release lies beyond the 1.2 s stepped next, so the button is still held when the state is
  // read. It comes during the 6 s that follow.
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
  // Up to 40 s of frames, ending at the first leap less than 0.1 s old. A tap takes about that
  // long to play out, so a fish found later in its leap might be down again before it lands.
  for (int frame = 0; frame < 60 * 40 && !leaping; ++frame) {
    w.StepFrames(1);
    for (Fish* fish : w.world().FindAll<Fish>())
      if (fish->currentState == Fish::FishState::JUMPING && fish->jumpTimer < 0.1f) leaping = fish;
  }
  ASSERT_NE(leaping, nullptr) << "some fish leaps within 40 s";
  // Kind and weight are read now because a caught fish is destroyed, and the raw pointer must not
  // be used after the tap.
  const bool good = leaping->IsGoodToCatch();
  const int weight = leaping->Weight();
  // Aim where the fish will be when the tap lands, a few frames on.
  const engine::Vec3 at = leaping->node().position() + engine::Vec3(0.0f, 0.35f, 0.0f);
  // Unlike the raw pointer, this reference can be tested after the object is gone: it then reads
  // as false.
  const engine::Ref<engine::SceneObject> fish = &leaping->object();
  TapAt(at);
  EXPECT_FALSE(fish) << "caught and gone";
  // Either kind of fish may leap first, so the test follows what it found. A good one of 300 g
  // must give "1 fish, 300 g caught; 3 lives left", a wrong one no fish and 2 lives.
  const std::string expected =
      good ? "Fish of weight " + std::to_string(weight) + "g caught!" : "Wrong fish caught, you lost a life!";
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, expected));
  const auto* label = w.world().Find("Canvas HUD/Catch")->Find<engine::Text>();
  EXPECT_EQ(label->text, good ? "1 fish, " + std::to_string(weight) + " g caught; 3 lives left"
                              : "0 fish, 0 g caught; 2 lives left");
}

// The shipped Garden in a world of its own seed, for checks over many seeds.
class SeededGarden {
public:
  // Googletest's ASSERT macros cannot be used in a constructor, so failures are added by hand and
  // the constructor returns early. The garden pointer then stays null, and each test must check it
  // first. The content is read straight from the source folder, with no copy, since nothing is
  // added to it.
  explicit SeededGarden(std::uint64_t seed) : w(seed, 1.0 / 60.0) {
    w.physics();
    slicefield::RegisterContentTypes(registry, w.audio());
    engine::Screen::SetSize(1280, 720);
    w.ui();
    w.input();
    if (!db.Load(std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content")) {
      ADD_FAILURE() << db.error().Text();
      return;
    }
    w.world().SetSceneSource(&scenes);
    w.world().SetService<engine::ContentDatabase>(&db);
    auto load = w.world().BeginLoadScene("Garden");
    for (int i = 0; i < 10 && load && !load->isDone(); ++i) w.StepFrames(1);
    if (!load || !load->isDone() || load->failed()) {
      ADD_FAILURE() << "the Garden does not load";
      return;
    }
    w.StepFrames(1);
    garden = w.world().FindFirst<GardenCats>();
    if (!garden) ADD_FAILURE() << "no GardenCats";
  }

  // The order of these members matters. Each one refers to those above it, and the world holds
  // pointers to the database and the scene source. Members are destroyed in reverse, so the world
  // goes first, while both still exist.
  engine::Registry registry;
  engine::ContentDatabase db{registry};
  engine::ContentSceneSource scenes{db};
  engine::testing::HeadlessWorld w;
  GardenCats* garden = nullptr;
};

// The water as an oval on the ground, read from the scene's "Water" disc.
struct Water {
  // Both pairs lie on the ground plane: the second part, called y, holds a world z.
  engine::Vec2 centre;
  engine::Vec2 radii;
  // How far out a point lies: 1 on the bank, below 1 in the water.
  float Reach(engine::Vec3 p, float margin) const {
    // The margin shortens both radii and must stay below them. With a radius of 3 and a margin of
    // 0.2, a point 2.8 out along that axis gives exactly 1, and one 2.9 out gives about 1.04.
    return std::hypot((p.x - centre.x) / (radii.x - margin), (p.z - centre.y) / (radii.y - margin));
  }
};

Water WaterOf(engine::World& world) {
  const engine::SceneObject* water = world.Find("Pond/Water");
  // Without the disc an empty value comes back, so a caller must check the radii before it trusts
  // any distance.
  if (!water) return {};
  const engine::Vec3 at = water->node().position();
  const engine::Vec3 size = water->node().localScale();
  // The disc's scale is taken as its full width, so a scale of 8 gives a radius of 4.
  return {{at.x, at.z}, {size.x / 2.0f, size.z / 2.0f}};
}

// Taps through the pointer, at a world point or on a button of a bar.
void TapScreen(engine::testing::HeadlessWorld& w, engine::Vec2 screen) {
  // The point comes with y counted from the bottom, while the pointer counts from the top.
  const engine::Vec2 window(screen.x, static_cast<float>(engine::Screen::height()) - screen.y);
  const double now = w.world().time().unscaledTime();
  w.pointer().Add(now + 0.02, PointerActionType::Move, window);
  w.pointer().Add(now + 0.02, PointerActionType::Press, window);
  w.pointer().Add(now + 0.08, PointerActionType::Release, window);
  w.StepSeconds(0.1);
}

void TapWorldPoint(engine::testing::HeadlessWorld& w, engine::Vec3 at) {
  const engine::Vec3 s = engine::Camera::main(w.world())->WorldToScreen(at);
  TapScreen(w, {s.x, s.y});
}

// The rectangle is measured at the moment of the call, so the bar must be open and already facing
// the camera, or the tap lands beside the button.
void TapButton(engine::testing::HeadlessWorld& w, const engine::SceneObject& button) {
  const engine::Rect r =
      QuibraExtensions::GetScreenRect(*button.Find<engine::RectNode>(), engine::Camera::main(w.world()));
  TapScreen(w, {r.x + r.width / 2, r.y + r.height / 2});
}

// The bar's action buttons that show, by name.
std::string ShownActions(const MenuBar& bar) {
  std::string out;
  // The names come out in this order, which the expected strings below must follow. Buttons hidden
  // by a closed bar or another face are left out too, because the whole tree above them is asked.
  const std::pair<const char*, const engine::Ref<engine::SceneObject>*> buttons[] = {
      {"Food", &bar.foodButton},   {"Candy", &bar.candyButton}, {"Items", &bar.consumablesButton},
      {"Alarm", &bar.alarmButton}, {"Sell", &bar.sellButton},   {"Hutch", &bar.hutchButton},
      {"Sleep", &bar.sleepButton}};
  for (const auto& [name, button] : buttons)
    if (*button && (*button)->activeInTree()) out += std::string(out.empty() ? "" : " ") + name;
  return out;
}

constexpr const char* kAwakeActions = "Food Candy Items Sell Sleep";
// Sleep takes away Food, Candy and Items and brings the Alarm. Hutch is in neither list, as these
// cats are not legendary.
constexpr const char* kAsleepActions = "Alarm Sell Sleep";
// Bare lawn in front of the garden: a tap there lets the selected cat go.
constexpr engine::Vec3 kBareLawn{0.0f, 0.0f, -2.8f};

TEST(GardenSeeds, TheBarPutsACatToSleepAndItsAlarmWakesIt) {
  int napsSelected = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SeededGarden g(seed);
    ASSERT_NE(g.garden, nullptr);
    // This cat is selected from the start, so its bar is open without a tap.
    CatModel& cat = *g.garden->cats()[2];
    MenuBar& bar = *cat.menuBar;
    g.w.StepFrames(2);  // the bar turns to the camera
    ASSERT_EQ(ShownActions(bar), kAwakeActions) << "seed " << seed;

    TapButton(g.w, *bar.sleepButton);
    EXPECT_EQ(cat.State, CAT_STATE::SLEEP) << "seed " << seed;
    EXPECT_EQ(ShownActions(bar), kAsleepActions) << "seed " << seed;
    TapButton(g.w, *bar.alarmButton);
    EXPECT_EQ(cat.State, CAT_STATE::MENU) << "seed " << seed << ": awake, and still under its bar";
    EXPECT_EQ(ShownActions(bar), kAwakeActions) << "seed " << seed;

    // Sent to sleep and let go, it naps a while and wakes by itself.
    TapButton(g.w, *bar.sleepButton);
    TapWorldPoint(g.w, kBareLawn);
    ASSERT_FALSE(cat.Selected()) << "seed " << seed;
    EXPECT_EQ(cat.State, CAT_STATE::SLEEP) << "seed " << seed;
    // Half a second past napSeconds.y, by which time the nap that began when the cat was let go
    // must be over.
    g.w.StepSeconds(g.garden->napSeconds.y + 0.5);
    // (It may well take a nap of its own next, one that ends.)
    const bool endless = cat.State == CAT_STATE::SLEEP && cat.alarm > g.w.world().time().time() + 1e6;
    EXPECT_FALSE(endless) << "seed " << seed << ": the nap ends";

    // A cat caught napping on its own: its bar offers the alarm, which
    // brings its other actions back, and they stay back.
    CatModel* napper = nullptr;
    // Looks once a second for a sleeping cat whose alarm is more than 1.5 s away, which leaves
    // time for the tap and two frames before it wakes. If several qualify in the same second, the
    // last in the list is taken.
    for (int second = 0; second < 60 && !napper; ++second) {
      g.w.StepSeconds(1.0);
      for (const auto& model : g.garden->cats())
        if (model && model->State == CAT_STATE::SLEEP && model->alarm > g.w.world().time().time() + 1.5)
          napper = model.get();
    }
    if (!napper) continue;
    // Counted as soon as a napper is found, whether or not the tap then reaches it. The total
    // checked at the end keeps the skipped seeds from leaving this part of the test empty.
    ++napsSelected;
    TapWorldPoint(g.w, napper->node().ToWorld({0.0f, 0.55f, 0.05f}));
    if (!napper->Selected()) continue;  // another cat or the bank was nearer the eye
    g.w.StepFrames(2);
    EXPECT_EQ(ShownActions(*napper->menuBar), kAsleepActions) << "seed " << seed;
    TapButton(g.w, *napper->menuBar->alarmButton);
    EXPECT_EQ(napper->State, CAT_STATE::MENU) << "seed " << seed;
    EXPECT_EQ(ShownActions(*napper->menuBar), kAwakeActions) << "seed " << seed;
    TapWorldPoint(g.w, kBareLawn);
    g.w.StepSeconds(0.5);
    // Selected directly this time: the cat may have walked off or be covered, and the point here
    // is what its bar shows when it opens again.
    g.garden->SelectOnly(napper);
    EXPECT_EQ(ShownActions(*napper->menuBar), kAwakeActions) << "seed " << seed;
  }
  EXPECT_GE(napsSelected, 6) << "seeds where a napping cat was found and tapped";
}

TEST_F(GardenTest, ButtonsWithNothingToDoSaySo) {
  CatModel& cat = *garden->cats()[2];
  auto* faces = cat.menuBar->object().Find<BarFaceSwitch>();
  ASSERT_NE(faces, nullptr);
  w.StepFrames(2);
  const struct {
    const engine::Ref<engine::SceneObject>* button;
    const char* notice;
  } cases[] = {
      {&cat.menuBar->sellButton, "Cats are not sold in the Garden"},
      {&cat.menuBar->foodButton, "Hold Food to feed"},
  };
  for (const auto& c : cases) {
    // Each case must start with no notice showing. The wait at the end of the loop, a little
    // longer than noticeSeconds, sees to that.
    EXPECT_EQ(faces->Notice(), "");
    // The tap holds the button for just 0.06 s. That is too short to feed the cat, so Food answers
    // with its hint; the longer hold in the earlier test makes a cat eat.
    TapButton(w, **c.button);
    EXPECT_EQ(faces->Notice(), c.notice);
    EXPECT_EQ(cat.State, CAT_STATE::MENU) << "nothing else happens";
    EXPECT_EQ(ShownActions(*cat.menuBar), kAwakeActions);
    w.StepSeconds(faces->noticeSeconds + 0.1);
  }
  EXPECT_EQ(faces->Notice(), "") << "a notice goes after a while";
}

TEST_F(GardenTest, CandyAndItemsShowTheirOwnTiles) {
  MenuBar& bar = *garden->cats()[2]->menuBar;
  w.StepFrames(2);
  // Reads the tiles present at the moment of the call, so it has to run after each button press
  // and before the next one replaces them.
  const auto icons = [&] {
    std::vector<const engine::Sprite*> out;
    for (const ItemUI* tile : bar.itemsContent->FindAllInChildren<ItemUI>()) out.push_back(tile->imageIcon->sprite);
    return out;
  };
  TapButton(w, *bar.candyButton);
  const auto candy = icons();
  TapButton(w, *bar.itemsSub->object().FindChild("Back"));
  EXPECT_EQ(ShownActions(bar), kAwakeActions);
  TapButton(w, *bar.consumablesButton);
  const auto items = icons();
  ASSERT_EQ(candy.size(), 1u);
  EXPECT_EQ(candy[0], Interface::Instance()->candyIcon);
  // The cat that owns the bar is listed as well: nine cats and the carrot make ten tiles.
  ASSERT_EQ(items.size(), 1u + garden->cats().size()) << "the carrot and every cat";
  EXPECT_EQ(items[0], Interface::Instance()->carrotIcon);
}

TEST(GardenSeeds, FishStayInTheWater) {
  int fishFrames = 0, beyond = 0, leaps = 0;
  float farthest = 0.0f;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SeededGarden g(seed);
    ASSERT_NE(g.garden, nullptr);
    const Water water = WaterOf(g.w.world());
    // Fails when the disc was not found, and keeps the radii well above the 0.2 margin used below,
    // so the division stays meaningful.
    ASSERT_GT(water.radii.x, 1.0f);
    // A leap lasts many frames, and the set counts its fish once. The pointers are compared but
    // not followed, so it does no harm that some fish are gone by the end.
    std::set<const Fish*> leapt;
    for (int frame = 0; frame < 60 * 45; ++frame) {
      g.w.StepFrames(1);
      for (Fish* fish : g.w.world().FindAll<Fish>()) {
        if (fish->node().localScale().x <= 0.05f) continue;  // not seen yet
        ++fishFrames;
        if (fish->currentState == Fish::FishState::JUMPING) leapt.insert(fish);
        // The fish's middle stays a body's half width inside the bank.
        const float reach = water.Reach(fish->node().position(), 0.2f);
        farthest = std::max(farthest, reach);
        // Adds one for each frame a fish spends past the bank. Tallying in place of failing at
        // once gives a single message with the total and the farthest distance.
        beyond += reach > 1.0f;
      }
    }
    leaps += static_cast<int>(leapt.size());
  }
  // The product is 162,000, the number of frames stepped over 60 seeds of 45 s, so on average more
  // than one fish must be in view. Without this, an empty pond would pass the check on the bank.
  EXPECT_GT(fishFrames, 60 * 60 * 45) << "about two fish or more in view at a time";
  EXPECT_GT(leaps, 60) << "fish still leap";
  EXPECT_EQ(beyond, 0) << "fish-frames out of the water; the farthest reached " << farthest << " of the way out";
}

TEST(GardenSeeds, CatsKeepApartAndWalkOnlyWhileTheyMove) {
  int close = 0, frames = 0, walking = 0, inPlace = 0;
  float nearest = 1e9f;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeededGarden g(seed);
    ASSERT_NE(g.garden, nullptr);
    // The distance a cat covers in one frame at full walking speed; the check for walking in place
    // is measured against it.
    const float step = g.garden->walkSpeed / 60.0f;
    std::vector<engine::Vec3> before;
    std::vector<bool> walkedBefore;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      g.w.StepFrames(1);
      const auto& cats = g.garden->cats();
      ++frames;
      bool tooClose = false;
      for (std::size_t i = 0; i < cats.size(); ++i)
        for (std::size_t j = i + 1; j < cats.size(); ++j) {
          if (!cats[i] || !cats[j]) continue;
          engine::Vec3 d = cats[i]->node().position() - cats[j]->node().position();
          // Height is dropped, so the distance is the one along the ground.
          d.y = 0.0f;
          nearest = std::min(nearest, glm::length(d));
          tooClose |= glm::length(d) < 0.6f;
        }
      // Counts the frame once, however many pairs in it are too close.
      close += tooClose;
      // True on the first frame, when both lists are still empty. It gives them a slot for each
      // cat before they are indexed, and the false entries keep that frame from being compared
      // with a position not yet recorded.
      if (before.size() != cats.size()) {
        before.assign(cats.size(), engine::Vec3(0.0f));
        walkedBefore.assign(cats.size(), false);
      }
      for (std::size_t i = 0; i < cats.size(); ++i) {
        if (!cats[i]) continue;
        const bool walks = cats[i]->State == CAT_STATE::WALKING;
        // A move is judged only if the cat was walking on the previous frame too; otherwise the
        // frame in which it sets off could count as walking in place.
        if (walks && walkedBefore[i]) {
          ++walking;
          engine::Vec3 moved = cats[i]->node().position() - before[i];
          moved.y = 0.0f;
          // The bar is set at 0.3 of a full step: at a speed of 0.6 a step is 0.01, and a move
          // under 0.003 counts as going nowhere.
          inPlace += glm::length(moved) < 0.3f * step;
        }
        before[i] = cats[i]->node().position();
        walkedBefore[i] = walks;
      }
    }
  }
  EXPECT_EQ(close, 0) << "of " << frames << " frames had two cats under 0.6 apart; the nearest pair came " << nearest;
  // At least 24,000 walking frames, or ten seconds per seed over all its cats. If no cat walked,
  // the check on walking in place would pass without testing anything.
  EXPECT_GT(walking, 40 * 60 * 10) << "the cats still walk";
  EXPECT_EQ(inPlace, 0) << "of " << walking << " walking frames went nowhere";
}

TEST(GardenSeeds, TheTombStandsOnTheLawn) {
  int tombs = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    SeededGarden g(seed);
    ASSERT_NE(g.garden, nullptr);
    // The tomb comes 10 s after the death, so this stops half a second after it should have
    // appeared.
    g.w.StepSeconds(g.garden->deathAfter + 10.5);
    const CatModel* dead = g.garden->cats().back().get();
    ASSERT_NE(dead, nullptr);
    ASSERT_EQ(dead->State, CAT_STATE::DEAD) << "seed " << seed;
    ASSERT_TRUE(dead->tombModel) << "seed " << seed;
    ++tombs;
    EXPECT_NEAR(dead->node().position().y, 0.0f, 1e-4f) << "seed " << seed;
    // A tomb standing on the lawn has its node 1.6 above the ground, so the height is compared
    // with 1.6 here, while the dead cat's own node stays at 0.
    EXPECT_NEAR(dead->tombModel->node().position().y, 1.6f, 1e-4f) << "seed " << seed << ": the tomb floats";
  }
  EXPECT_EQ(tombs, 300);
}

}  // namespace
