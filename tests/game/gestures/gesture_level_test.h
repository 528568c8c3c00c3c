#pragma once
// A level scene with the cursor and its recognisers, a fixed camera and
// standing enemies of each kind, played through the pointer: strokes are
// pointer events in window pixels, aimed at world points through the camera.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log_sinks.h"
#include "engine/core/math.h"
#include "engine/input/pointer_action.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/camera.h"
#include "game/gestures/CirclePatternDetector.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/CutPatternDetector.h"
#include "game/gestures/TapPatternDetector.h"
#include "game/level/Enemy.h"
#include "tests/game/level_content_test.h"

namespace gametest {

// How a test level is made.
struct GestureSceneOptions {
  // Field values of the cursor's components by type name:
  // {"CirclePatternDetector": {"minimumRadius": 0.2}, "TrailRenderer": {"time": 1}}.
  nlohmann::json fields = nlohmann::json::object();
  // Cursor components left out, by type name.
  std::vector<std::string> omit;
  // Objects added to the scene, ahead of the others.
  nlohmann::json extraObjects = nlohmann::json::array();
  bool mobileCameraActive = false;
  // The trail wears the equipped skin.
  bool skinnedTrail = false;
  // The cursor reacts to a slice that touched no enemy (child "MissFlash", its clip "miss").
  bool missFlash = false;
  // A circle's capture shows a ring (child "CaptureRing" of the cursor).
  bool captureRing = false;
  // Kills show their points and one gesture's several kills a callout: the
  // KillFeedback on "Feedback/Kill Feedback", an overlay canvas in screen
  // pixels, with the templates "test/popup" and "test/callout".
  bool killFeedback = false;
};

class GestureLevelTest : public LevelContentTest {
protected:
  // A power of two, so times add up exactly.
  static constexpr double kStep = 1.0 / 64.0;

  explicit GestureLevelTest(std::uint64_t seed = 3) : LevelContentTest(seed, kStep) {}

  void SetUp() override;

  using SceneOptions = GestureSceneOptions;
  void LoadLevel(const SceneOptions& options);
  void LoadLevel() { LoadLevel(SceneOptions{}); }

  // Made from a test template standing still at `at`: "test/tap", "test/cut",
  // "test/circle" (health 1) or "test/circle3" (health 3).
  Game::Enemy& Spawn(std::string_view kind, engine::Vec3 at);

  // Where the camera shows a world point, in screen pixels (origin bottom-left).
  engine::Vec2 ScreenOf(engine::Vec3 world) const;
  // The point `right`, `up` world units from the middle of the cursor plane
  // (planeDistance in front of the camera), and the screen point showing it.
  engine::Vec3 OnCursorPlane(float right, float up) const;
  engine::Vec2 ScreenOfPlanePoint(float right, float up) const { return ScreenOf(OnCursorPlane(right, up)); }
  // The world point on the ground plane y = `height` under a screen point.
  engine::Vec3 GroundUnder(engine::Vec2 screen, float height = 0.0f) const;

  // One pointer event, delivered in the next frame, which is stepped.
  void Send(engine::PointerActionType type, engine::Vec2 screen);
  void Press(engine::Vec2 screen) { Send(engine::PointerActionType::Press, screen); }
  void MoveTo(engine::Vec2 screen) { Send(engine::PointerActionType::Move, screen); }
  void Release(engine::Vec2 screen) { Send(engine::PointerActionType::Release, screen); }
  // Press at the first point, one move per frame through the others, release at the last.
  void Stroke(const std::vector<engine::Vec2>& screen, bool release = true);

  // Log lines of a level, and the lines that contain `text`.
  std::vector<std::string> Lines(engine::LogLevel level);
  int CountLines(std::string_view text);

  Game::CursorController* cursor = nullptr;
  Game::CirclePatternDetector* circle = nullptr;
  Game::CutPatternDetector* cut = nullptr;
  Game::TapPatternDetector* tap = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace gametest
