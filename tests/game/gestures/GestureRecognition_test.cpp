// How the shipped gesture settings read strokes drawn the way people draw
// them: the recognisers, cursor, cameras and trail of the "GestureLab" scene
// fed through the pointer, one stroke after another with a person's pause
// between them; the gesture log says how each slice was read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/content_database.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/camera.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/GestureLog.h"
#include "game/shell/LevelLaunch.h"
#include "tests/game/gestures/human_strokes.h"
#include "tests/game/shipped_game.h"

namespace {

using engine::Vec2;
using feel::Kind;

struct Reading {
  bool circle = false;
  bool closed = false;
  bool tap = false;
  int cuts = 0;
};

struct Rate {
  int read = 0;
  int drawn = 0;
  int closed = 0;
  float value() const { return drawn ? static_cast<float>(read) / static_cast<float>(drawn) : 0.0f; }
  void Add(bool hit) {
    ++drawn;
    read += hit ? 1 : 0;
  }
};

class RecognitionRates : public menutest::ShippedGame {
protected:
  // The lab on the phone's camera or the desktop's, on a screen of that size.
  void Open(bool mobile, int width = 1280, int height = 720) {
    engine::Screen::SetSize(width, height);
    menutest::GameRun& game = Start(mobile);
    std::string error;
    logFile_ = dir / "gestures.jsonl";
    log_ = Game::GestureLog::Open(logFile_, error);
    ASSERT_TRUE(log_) << error;
    game.world().SetService<Game::GestureLog>(log_.get());
    auto load = game.world().BeginLoadScene("GestureLab");
    ASSERT_TRUE(load);
    for (int i = 0; i < 20 && !load->isDone(); ++i) game.w().StepFrames(1);
    ASSERT_TRUE(load->isDone() && !load->failed());
    game.world().MakeSceneActive(*game.world().FindScene("GestureLab"));
    game.w().StepFrames(2);
    cursor_ = game.world().FindFirst<Game::CursorController>();
    ASSERT_NE(cursor_, nullptr);
    ASSERT_NE(cursor_->GetCamera(), nullptr);
  }

  void TearDown() override {
    if (log_) run().world().SetService<Game::GestureLog>(nullptr);
  }

  // Draws the stroke and waits a person's pause, longer than the circle's
  // cooldown; the reading of its slice.
  Reading Draw(const Bot::Stroke& stroke) {
    menutest::GameRun& game = run();
    const auto window = [](Vec2 p) { return Vec2(p.x, static_cast<float>(engine::Screen::height()) - p.y); };
    const double start = game.world().time().unscaledTime() + 1.0 / 60.0;
    const auto& points = stroke.points;
    game.w().pointer().Add(start, engine::PointerActionType::Move, window(points.front().position));
    game.w().pointer().Add(start, engine::PointerActionType::Press, window(points.front().position));
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
      game.w().pointer().Add(start + points[i].time, engine::PointerActionType::Move, window(points[i].position));
    game.w().pointer().Add(start + points.back().time, engine::PointerActionType::Release,
                           window(points.back().position));
    game.w().StepSeconds(stroke.duration() + 0.7);
    return LastReading();
  }

  Reading LastReading() {
    std::ifstream in(logFile_);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    if (last.empty() || last == previous_) {
      ADD_FAILURE() << "the stroke left no slice in the gesture log";
      return {};
    }
    previous_ = last;
    const auto j = nlohmann::json::parse(last);
    return {!j["circle"].is_null(), j["circle"] == "closed", j["tap"].get<bool>(), j["cuts"].get<int>()};
  }

  static bool OnScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width()) &&
           p.y < static_cast<float>(engine::Screen::height());
  }

  // A centre that keeps a stroke of up to `size` pixels on the screen.
  Vec2 Somewhere(Bot::BotRandom& random, float size) {
    const float m = size * 0.6f + 20.0f;
    return {random.Uniform(m, static_cast<float>(engine::Screen::width()) - m),
            random.Uniform(m, static_cast<float>(engine::Screen::height()) - m)};
  }

  // People draw on a smaller screen with the same hand, so their strokes
  // shrink with it: sizes are for a screen whose shorter side is 720 pixels.
  static float HandScale() { return Bot::PixelScale(); }

  void Read(Rate& rate, const feel::HumanStroke& stroke) {
    const Reading reading = Draw(stroke.stroke);
    rate.Add(reading.circle);
    rate.closed += reading.closed ? 1 : 0;
  }

  // Loops, open strokes and swipes of every kind, `each` of a kind; the rates by kind.
  std::map<Kind, Rate> ReadShapes(int each, std::uint64_t seed) {
    feel::StrokeGenerator generator(seed);
    Bot::BotRandom where(seed + 1);
    const float s = HandScale();
    std::map<Kind, Rate> rates;
    for (int i = 0; i < each; ++i) {
      for (Kind kind : feel::kLoops) {
        Read(rates[kind], generator.Make(kind, Somewhere(where, 320.0f * s), 100.0f * s, 320.0f * s));
      }
      for (Kind kind : feel::kOpen)
        Read(rates[kind], generator.Make(kind, Somewhere(where, 350.0f * s), 100.0f * s, 320.0f * s));
      // Swipes of 100-600 pixels, or as long as the screen allows.
      const float longest =
          std::min(600.0f, 0.8f * static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height())));
      for (Kind kind : feel::kSwipes)
        Read(rates[kind], generator.Make(kind, Somewhere(where, longest), 100.0f, longest));
    }
    return rates;
  }

  static void ExpectLoopsAndOnlyLoops(const std::map<Kind, Rate>& rates, std::string_view camera) {
    Rate loops, open, swipes;
    for (const auto& [kind, rate] : rates) {
      std::cout << fmt::format("[{}] {}: read as a circle {}/{} ({:.1f}%, {} closed)\n", camera, feel::KindName(kind),
                               rate.read, rate.drawn, 100.0f * rate.value(), rate.closed);
      Rate& group = feel::IsLoop(kind) ? loops : feel::IsOpen(kind) ? open : swipes;
      group.read += rate.read;
      group.drawn += rate.drawn;
    }
    std::cout << fmt::format("[{}] loops {:.1f}%, open strokes {:.1f}%, swipes {:.1f}%\n", camera,
                             100.0f * loops.value(), 100.0f * open.value(), 100.0f * swipes.value());
    EXPECT_GE(loops.value(), 0.95f) << camera << ": " << loops.read << "/" << loops.drawn;
    EXPECT_LE(open.value(), 0.03f) << camera << ": " << open.read << "/" << open.drawn;
    EXPECT_LE(swipes.value(), 0.01f) << camera << ": " << swipes.read << "/" << swipes.drawn;
  }

  Game::CursorController* cursor_ = nullptr;

private:
  std::filesystem::path logFile_;
  std::unique_ptr<Game::GestureLog> log_;
  std::string previous_;
};

TEST_F(RecognitionRates, OnTheDesktopCameraLoopsReadAsCirclesAndOpenStrokesDoNot) {
  Open(false);
  ExpectLoopsAndOnlyLoops(ReadShapes(200, 21), "desktop");
}

TEST_F(RecognitionRates, OnThePhoneCameraLoopsReadAsCirclesAndOpenStrokesDoNot) {
  Open(true);
  ExpectLoopsAndOnlyLoops(ReadShapes(200, 31), "phone");
}

// Held upright, the field is seen turned a quarter, its length running up the
// screen; a desktop window of that shape sees it the same way.
class UprightRates : public RecognitionRates, public ::testing::WithParamInterface<std::tuple<bool, int, int>> {};

TEST_P(UprightRates, LoopsReadAsCirclesAndOpenStrokesDoNot) {
  const auto [mobile, width, height] = GetParam();
  Open(mobile, width, height);
  ASSERT_FALSE(HasFatalFailure());
  ExpectLoopsAndOnlyLoops(ReadShapes(200, 51),
                          fmt::format("upright {} {}x{}", mobile ? "phone" : "desktop window", width, height));
}

INSTANTIATE_TEST_SUITE_P(Screens, UprightRates,
                         ::testing::Values(std::tuple{true, 720, 1280}, std::tuple{true, 390, 844},
                                           std::tuple{false, 390, 844}));

class LabCameras : public RecognitionRates, public ::testing::WithParamInterface<std::tuple<bool, int, int>> {};

// The lab reads strokes as a level does only if it sees the field through
// the same camera: each field point shows at the same pixel in both.
TEST_P(LabCameras, TheLabShowsTheFieldAsTheLevelDoes) {
  const auto [mobile, width, height] = GetParam();
  const std::vector<engine::Vec3> field = {{0, 0, 0}, {-6, 0, -3}, {6, 0, 3}, {-6, 0, 3}, {6, 0, -3}, {0, 1, 0}};
  const auto seen = [&](const engine::Camera& camera) {
    std::vector<Vec2> out;
    for (const engine::Vec3& p : field) {
      const engine::Vec3 s = camera.WorldToScreen(p);
      out.emplace_back(s.x, s.y);
    }
    return out;
  };
  Open(mobile, width, height);
  const std::vector<Vec2> inTheLab = seen(*cursor_->GetCamera());

  Start(mobile).BootTo("Menu");
  ASSERT_TRUE(LaunchLevel(1));
  ASSERT_TRUE(run().WaitForScene("Game"));
  const auto* level = run().world().FindFirst<Game::CursorController>();
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->GetCamera(), nullptr);
  const std::vector<Vec2> inTheLevel = seen(*level->GetCamera());
  for (std::size_t i = 0; i < field.size(); ++i)
    EXPECT_LT(glm::distance(inTheLab[i], inTheLevel[i]), 0.5f)
        << "field point " << i << ": lab " << inTheLab[i].x << "," << inTheLab[i].y << ", level " << inTheLevel[i].x
        << "," << inTheLevel[i].y;
}

INSTANTIATE_TEST_SUITE_P(Screens, LabCameras,
                         ::testing::Values(std::tuple{false, 1280, 720}, std::tuple{true, 1280, 720},
                                           std::tuple{true, 720, 1280}, std::tuple{true, 390, 844}));

class TapsAndCuts : public RecognitionRates, public ::testing::WithParamInterface<std::tuple<bool, int, int>> {};

TEST_P(TapsAndCuts, TapsReadAsTapsAndFastStraightStrokesAsCutsButSlowDragsDoNotCut) {
  const auto [mobile, width, height] = GetParam();
  Open(mobile, width, height);
  feel::StrokeGenerator generator(41);
  Bot::BotRandom where(42);
  const engine::Template* runner = run().database().FindTemplate("enemies/runner");
  ASSERT_NE(runner, nullptr);
  const engine::Camera& camera = *cursor_->GetCamera();

  Rate taps, tapsAsCircles, cuts, cutsAsOther, slowCuts;
  for (int i = 0; i < 300; ++i) {
    // Where the enemies walk: a point of the field, on the screen.
    const engine::Vec3 ground(where.Uniform(-6.0f, 6.0f), 0.0f, where.Uniform(-3.0f, 3.0f));
    const engine::Vec3 seen = camera.WorldToScreen(ground);
    const Vec2 onScreen(seen.x, seen.y);

    const Reading tap = Draw(generator.Make(Kind::Tap, onScreen).stroke);
    taps.Add(tap.tap);
    tapsAsCircles.Add(tap.circle);

    // A runner, which needs a cut, standing there, and a line through it that stays on the screen.
    const float s = HandScale();
    feel::HumanStroke line = generator.Make(Kind::FastLine, onScreen, 100.0f * s, 320.0f * s);
    for (int tries = 0;
         tries < 50 && !(OnScreen(line.stroke.points.front().position) && OnScreen(line.stroke.points.back().position));
         ++tries)
      line = generator.Make(Kind::FastLine, onScreen, 100.0f * s, 320.0f * s);
    // Aimed through the runner: its bow passes there, not beside it.
    const Vec2 bulge = line.stroke.points[line.stroke.points.size() / 2].position;
    for (auto& point : line.stroke.points) point.position += onScreen - bulge;
    // A cut kills it, and a killed enemy removes itself.
    const engine::Ref<engine::SceneObject> enemy =
        run().database().Create(run().world(), *runner, ground, engine::IdentityRotation());
    ASSERT_TRUE(enemy);
    const Reading cut = Draw(line.stroke);
    cuts.Add(cut.cuts >= 1);
    cutsAsOther.Add(cut.circle || cut.tap);
    if (enemy) run().world().DestroyNow(*enemy);

    // The same through a deliberate, slow drag: no cut. The hand scale
    // shrinks it with the screen and keeps its pace in screen terms too, so
    // a drag as slow to the player is as slow to the threshold.
    // The stretched stroke is sampled again once a frame, as a screen reports.
    const auto slowDrag = [&] {
      feel::HumanStroke made = generator.Make(Kind::SlowDrag, onScreen, 100.0f * s, 320.0f * s);
      const std::vector<Bot::StrokePoint> drawn = made.stroke.points;
      const double stretch = 1.0 / static_cast<double>(s);
      made.stroke.points.clear();
      for (double t = 0.0;; t += 1.0 / 60.0) {
        const double at = std::min(t / stretch, drawn.back().time);
        std::size_t k = 1;
        while (k + 1 < drawn.size() && drawn[k].time < at) ++k;
        const double span = drawn[k].time - drawn[k - 1].time;
        const float f = span > 0.0 ? static_cast<float>((at - drawn[k - 1].time) / span) : 1.0f;
        made.stroke.points.push_back(
            {t, glm::mix(drawn[k - 1].position, drawn[k].position, std::clamp(f, 0.0f, 1.0f))});
        if (at >= drawn.back().time) break;
      }
      return made;
    };
    feel::HumanStroke drag = slowDrag();
    for (int tries = 0;
         tries < 50 && !(OnScreen(drag.stroke.points.front().position) && OnScreen(drag.stroke.points.back().position));
         ++tries)
      drag = slowDrag();
    const engine::Ref<engine::SceneObject> still =
        run().database().Create(run().world(), *runner, ground, engine::IdentityRotation());
    ASSERT_TRUE(still);
    slowCuts.Add(Draw(drag.stroke).cuts >= 1);
    if (still) run().world().DestroyNow(*still);
  }
  std::cout << fmt::format(
      "taps read as taps {:.1f}%, as circles {:.1f}%; fast lines cut {:.1f}%, read as "
      "a tap or circle {:.1f}%; slow drags cut {:.1f}%\n",
      100.0f * taps.value(), 100.0f * tapsAsCircles.value(), 100.0f * cuts.value(), 100.0f * cutsAsOther.value(),
      100.0f * slowCuts.value());
  EXPECT_GE(taps.value(), 0.99f);
  EXPECT_EQ(tapsAsCircles.read, 0);
  // The generator's slowest "fast" lines (150 px in a quarter second) move
  // under a flick's speed and rightly do not cut: 1-2% of its lines, which
  // ones depending on the last bits of the float maths a compiler emits.
  EXPECT_GE(cuts.value(), 0.98f);
  EXPECT_EQ(cutsAsOther.read, 0);
  EXPECT_LE(slowCuts.value(), 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Screens, TapsAndCuts,
                         ::testing::Values(std::tuple{false, 1280, 720}, std::tuple{true, 1280, 720},
                                           std::tuple{true, 720, 1280}, std::tuple{true, 390, 844},
                                           std::tuple{false, 390, 844}));

}  // namespace

// A digitiser, a browser that coalesces events or a replay may report the
// pointer less often than frames come: the same stroke must read the same.
class EventRates : public RecognitionRates, public ::testing::WithParamInterface<std::tuple<bool, int, int>> {};

TEST_P(EventRates, AStrokeCutsOrNotWhateverTheRateItsMovesArriveAt) {
  const auto [mobile, width, height] = GetParam();
  Open(mobile, width, height);
  const engine::Template* runner = run().database().FindTemplate("enemies/runner");
  ASSERT_NE(runner, nullptr);
  const engine::Camera& camera = *cursor_->GetCamera();
  const float side = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));

  struct Case {
    const char* name;
    // Screen shorter sides per second; the shipped threshold is 1.7.
    float speed;
    bool cuts;
  };
  // The drag is slow enough, but read from every other frame it once looked
  // a third faster than it was, and cut.
  const Case cases[] = {{"slow drag", 1.4f, false}, {"flick", 3.0f, true}};
  const engine::Vec3 grounds[] = {{0.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 1.5f}, {3.0f, 0.0f, -1.5f}};
  const float angles[] = {0.0f, 0.7f, 1.9f, 2.6f};
  for (const Case& c : cases) {
    for (const int rate : {60, 30, 20}) {
      for (const engine::Vec3& ground : grounds) {
        for (const float angle : angles) {
          // A straight line of half the shorter side through the runner, at
          // an even pace, one move every 1/rate seconds; each move is a hair
          // early so it lands in the frame it belongs to.
          const engine::Vec3 seen = camera.WorldToScreen(ground);
          const Vec2 centre(seen.x, seen.y);
          const Vec2 along = Vec2(std::cos(angle), std::sin(angle)) * (0.25f * side);
          const double duration = 0.5 / static_cast<double>(c.speed);
          Bot::Stroke stroke;
          for (int k = 0;; ++k) {
            const double t = std::min(static_cast<double>(k) / rate, duration);
            const float f = static_cast<float>(t / duration);
            stroke.points.push_back({k == 0 ? 0.0 : t - 1e-4, centre - along + along * (2.0f * f)});
            if (t >= duration) break;
          }
          const engine::Ref<engine::SceneObject> enemy =
              run().database().Create(run().world(), *runner, ground, engine::IdentityRotation());
          ASSERT_TRUE(enemy);
          const Reading reading = Draw(stroke);
          EXPECT_EQ(reading.cuts >= 1, c.cuts) << c.name << " at " << rate << " moves a second, angle " << angle
                                               << ", through (" << ground.x << ", " << ground.z << ")";
          if (enemy) run().world().DestroyNow(*enemy);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, EventRates,
                         ::testing::Values(std::tuple{false, 1280, 720}, std::tuple{true, 390, 844}));
