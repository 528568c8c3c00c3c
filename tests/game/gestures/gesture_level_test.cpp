/*
 * Writes a small level as JSON content, loads it through the normal game loading and plays it with
 * scripted pointer events. SetUp writes the enemy templates and stats; LoadLevel then writes the
 * scene from its options, loads it and fills in the cursor, recogniser and camera pointers.
 * Spawning and the aiming helpers rely on that loaded level, so LoadLevel has to come first.
 * Strokes go through Send, which steps one frame for each event, and the log helpers read what the
 * level reported.
 */
#include "tests/game/gestures/gesture_level_test.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/screen.h"
#include "engine/input/pointer_input_system.h"
#include "engine/render/trail_renderer.h"

namespace gametest {

namespace {

// On layer 8, the layer the cut's queries look at; 1 unit across, standing on the ground.
std::string EnemyTemplate(const std::string& name, const std::string& stats, const std::string& pattern) {
  // The arguments go into the JSON text unescaped, so they must hold no quotes or backslashes.
  // Layer 8 has to match the cut detector's mask in LevelScene: 1 << 8 is 256.
  return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": 8,
    "components": [
      {"type": "Enemy", "fields": {"enemyStats": ")" +
         stats + R"(", "capturePattern": ")" + pattern + R"(",
                                   "hitSound": "enemy_hit", "deathSound": "enemy_destroyed"}},
      {"type": "SphereCollider", "fields": {"center": [0, 0.5, 0], "radius": 0.5}},
      {"type": "Outline", "enabled": false}
    ],
    "children": [{"name": "Body", "components": [{"type": "Animator", "fields": {"controller": "enemy"}}]}]})";
}

// The default components are built first, then changed by `fields`, then thinned by `omit`;
// optional objects are attached at the end.
nlohmann::json LevelScene(const GestureSceneOptions& options) {
  const nlohmann::json& fields = options.fields;
  nlohmann::json cursorComponents = nlohmann::json::array({
      {{"type", "PointerInput"}},
      {{"type", "CursorController"}, {"fields", {{"camMobile", "Cam-Mobile"}, {"camPC", "Main Camera"}}}},
      {{"type", "CirclePatternDetector"}},
      {{"type", "CutPatternDetector"}, {"fields", {{"enemyLayer", {{"value", 256}}}}}},
      {{"type", "TapPatternDetector"}},
  });
  nlohmann::json trailComponents = nlohmann::json::array({
      {{"type", "TrailRenderer"}, {"fields", {{"time", 30}, {"minVertexDistance", 0.001}, {"emitting", false}}}},
  });
  // Given fields overwrite defaults of the same name and leave the rest: {"TrailRenderer":
  // {"time": 1}} changes the time from 30 to 1 and keeps minVertexDistance at 0.001.
  for (auto* list : {&cursorComponents, &trailComponents})
    for (auto& component : *list)
      if (fields.contains(component["type"])) {
        if (!component.contains("fields")) component["fields"] = nlohmann::json::object();
        component["fields"].update(fields[component["type"].get<std::string>()]);
      }
  // Only the cursor's own components are searched, so naming "TrailRenderer" here has no effect.
  for (const std::string& type : options.omit)
    cursorComponents.erase(std::remove_if(cursorComponents.begin(), cursorComponents.end(),
                                          [&type](const nlohmann::json& c) { return c["type"] == type; }),
                           cursorComponents.end());
  nlohmann::json trail = {{"name", "Trail"}, {"components", trailComponents}};
  // Added after the merge above, so `fields` does not reach this component.
  if (options.skinnedTrail) trail["components"].push_back({{"type", "TrailSkinManager"}});

  nlohmann::json objects = nlohmann::json::array({
      {{"name", "Main Camera"},
       {"tag", "MainCamera"},
       {"position", {0, 10, -8}},
       {"rotation", {52, 0, 0}},
       {"components", {{{"type", "Camera"}, {"fields", {{"fieldOfView", 50}}}}}}},
      {{"name", "Cam-Mobile"},
       {"tag", "MainCamera"},
       {"active", options.mobileCameraActive},
       {"position", {0, 12, -9}},
       {"rotation", {56, 0, 0}},
       {"components", {{{"type", "Camera"}, {"fields", {{"fieldOfView", 62}}}}}}},
      {{"name", "Managers"},
       {"components",
        {{{"type", "GameManager"}, {"fields", {{"timeBeforeEnd", 1000}, {"TimeSlider", "CanvasPlay/TimeBar"}}}}}}},
      {{"name", "Sound"}, {"components", {{{"type", "AudioSource"}}, {{"type", "SoundManager"}}}}},
      {{"name", "CanvasPause"}, {"tag", "CanvasPause"}},
      {{"name", "CanvasPlay"},
       {"tag", "CanvasPlay"},
       {"children", {{{"name", "TimeBar"}, {"components", {{{"type", "RectNode"}}, {{"type", "Slider"}}}}}}}},
      {{"name", "CanvasGameOver"}, {"tag", "CanvasGameOver"}},
      {{"name", "CanvasTutorial"}, {"tag", "CanvasTutorial"}},
      {{"name", "GameCursor"}, {"components", cursorComponents}, {"children", {trail}}},
  });
  // objects.back() is still the GameCursor here. The kill feedback block appends another object,
  // so it has to stay below both blocks that use back().
  if (options.missFlash)
    objects.back()["children"].push_back(
        {{"name", "MissFlash"},
         {"components", {{{"type", "LineRenderer"}}, {{"type", "MissFlash"}, {"fields", {{"missSound", "miss"}}}}}}});
  if (options.captureRing)
    objects.back()["children"].push_back(
        {{"name", "CaptureRing"}, {"components", {{{"type", "LineRenderer"}}, {{"type", "CaptureRing"}}}}});
  if (options.killFeedback) {
    // Anchored from corner to corner with no extra size, so the same node serves for the canvas
    // and for the child that fills it.
    const nlohmann::json fill = {{"type", "RectNode"},
                                 {"fields", {{"anchors", {{"min", {0, 0}}, {"max", {1, 1}}}}, {"sizeOffset", {0, 0}}}}};
    objects.push_back({{"name", "Feedback"},
                       {"components", {fill, {{"type", "Canvas"}}}},
                       {"children",
                        {{{"name", "Kill Feedback"},
                          {"components",
                           {fill,
                            {{"type", "KillFeedback"},
                             {"fields", {{"scorePopup", "test/popup"}, {"callout", "test/callout"}}}}}}}}}});
  }
  // First, so that kept single instances such as the progress store exist before the cursor is made.
  objects.insert(objects.begin(), options.extraObjects.begin(), options.extraObjects.end());
  return {{"objects", objects}};
}

}  // namespace

void GestureLevelTest::SetUp() {
  LevelContentTest::SetUp();
  // The base's assertions end only its own SetUp, so a failure there has to stop this one too.
  if (HasFatalFailure()) return;
  // A fixed size keeps the mapping between world points and pixels the same on every machine.
  engine::Screen::SetSize(1280, 720);
  w.input();

  WriteEnemyBasics();
  // The stats are named by their health: a "Circler" has 1 and a "Tough" has 3. Their size and
  // speed are equal.
  content.Write("records/test/one.json",
                R"({"type": "EnemyStats", "fields": {"scoreValue": 10, "size": 1, "speed": 1, "health": 1}})");
  content.Write("records/test/three.json",
                R"({"type": "EnemyStats", "fields": {"scoreValue": 30, "size": 1, "speed": 1, "health": 3}})");
  content.Write("templates/test/tap.json", EnemyTemplate("Tapper", "test/one", "Tap"));
  content.Write("templates/test/cut.json", EnemyTemplate("Cutter", "test/one", "Cut"));
  content.Write("templates/test/circle.json", EnemyTemplate("Circler", "test/one", "Circle"));
  content.Write("templates/test/circle3.json", EnemyTemplate("Tough", "test/three", "Circle"));
  for (const char* label : {"popup", "callout"})
    content.Write(std::string("templates/test/") + label + ".json", R"({"name": ")" + std::string(label) + R"(",
      "components": [{"type": "RectNode", "fields": {"anchors": {"min": [0, 0], "max": [0, 0]}, "sizeOffset": [120, 40]}},
                     {"type": "Text", "fields": {"pointerTarget": false}}]})");
}

// The assertions return from this function only; a test that goes on after a failure here may find
// null pointers.
void GestureLevelTest::LoadLevel(const SceneOptions& options) {
  content.Write("scenes/Game.json", LevelScene(options).dump(2));
  ASSERT_TRUE(LoadGame());
  // One frame runs before the lookups, so that the cursor has had a chance to choose its camera
  // before GetCamera is read.
  w.StepFrames(1);
  engine::SceneObject* object = w.world().Find("GameCursor");
  ASSERT_NE(object, nullptr);
  cursor = object->Find<Game::CursorController>();
  // The three recognisers may be null afterwards, because a test can leave them out through
  // `omit`; only the cursor is required.
  circle = object->Find<Game::CirclePatternDetector>();
  cut = object->Find<Game::CutPatternDetector>();
  tap = object->Find<Game::TapPatternDetector>();
  ASSERT_NE(cursor, nullptr);
  camera = cursor->GetCamera();
  // Scenes without a camera for the cursor still aim with the level's own.
  if (!camera) camera = w.world().Find("Main Camera") ? w.world().Find("Main Camera")->Find<engine::Camera>() : nullptr;
  ASSERT_NE(camera, nullptr);
}

// `kind` must name a template that exists, as the lookup is dereferenced. The checks are EXPECT
// because ASSERT needs a function that returns void.
Game::Enemy& GestureLevelTest::Spawn(std::string_view kind, engine::Vec3 at) {
  engine::SceneObject* object = db.Create(w.world(), *db.FindTemplate(kind), at, engine::IdentityRotation());
  EXPECT_NE(object, nullptr);
  Game::Enemy* enemy = object->Find<Game::Enemy>();
  EXPECT_NE(enemy, nullptr);
  return *enemy;
}

engine::Vec2 GestureLevelTest::ScreenOf(engine::Vec3 world) const { return engine::Vec2(camera->WorldToScreen(world)); }

// Built from the camera's own axes, so the plane faces the camera however it is tilted, and (0, 0)
// lies straight ahead of it.
engine::Vec3 GestureLevelTest::OnCursorPlane(float right, float up) const {
  return camera->node().position() + camera->forward() * cursor->planeDistance + camera->right() * right +
         camera->up() * up;
}

engine::Vec3 GestureLevelTest::GroundUnder(engine::Vec2 screen, float height) const {
  const engine::Ray ray = camera->RayThroughScreen(screen);
  // Solves origin.y + t * direction.y = height for t. From a camera at y = 10 with direction.y =
  // -0.8, the ground at 0 is t = 12.5 away. The ray must not be level, and one that points above
  // the horizon gives a point behind the camera.
  return ray.GetPoint((height - ray.origin.y) / ray.direction.y);
}

void GestureLevelTest::Send(engine::PointerActionType type, engine::Vec2 screen) {
  // Stamped one step ahead, at the time of the frame stepped below. Unscaled time is used so that
  // a changed time scale does not move the stamp.
  const double at = w.world().time().unscaledTime() + kStep;
  // Tests count y from the bottom and pointer events from the top: on the 720-pixel screen, y =
  // 100 is sent as 620.
  w.pointer().Add(at, type, engine::Vec2(screen.x, static_cast<float>(engine::Screen::height()) - screen.y));
  w.StepFrames(1);
}

// Takes one frame for each point and one more for the release, which repeats the last position. A
// single point becomes a press and a release, and an empty list sends nothing.
void GestureLevelTest::Stroke(const std::vector<engine::Vec2>& screen, bool release) {
  if (screen.empty()) return;
  Press(screen.front());
  for (std::size_t i = 1; i < screen.size(); ++i) MoveTo(screen[i]);
  if (release) Release(screen.back());
}

std::vector<std::string> GestureLevelTest::Lines(engine::LogLevel level) {
  std::vector<std::string> out;
  for (const auto& record : w.log().records())
    if (record.level == level) out.push_back(record.message);
  return out;
}

// Counts records of any level, each once, even if the text occurs in it twice.
int GestureLevelTest::CountLines(std::string_view text) {
  int count = 0;
  for (const auto& record : w.log().records())
    if (record.message.find(text) != std::string::npos) ++count;
  return count;
}

}  // namespace gametest
